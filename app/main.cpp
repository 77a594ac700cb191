#include <cstdio>

int main() {
    std::puts("Orvanel: the main window is not built yet.");
    return 0;
}
