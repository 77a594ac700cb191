#pragma once
// The five news stills that seed the default picture folder besides the studio: speeches on
// stages, a ribbon-cutting with flowers, a field report and a panel discussion.

#include <QImage>

namespace generator {

QImage make_default_picture_1();  // a speaker with a handheld microphone at a forum
QImage make_default_picture_2();  // two men behind a flower arrangement
QImage make_default_picture_3();  // a man in a white shirt before an illuminated sign
QImage make_default_picture_4();  // a field report before a grey wall
QImage make_default_picture_5();  // a speaker at a panel discussion

}  // namespace generator
