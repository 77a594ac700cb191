#pragma once
// The program's texts on a terminal: converted from the code page to UTF-8 at the edge.

#include <cstdio>

#include "text/text.h"

void print_text(std::FILE* stream, const Text& text);

// "orvanel <version>" and a line break, as --version answers everywhere.
void print_version(std::FILE* stream);
