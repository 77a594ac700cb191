// Texts crossing into Qt's strings and back, the one edge where Qt meets the code page.

#include "platform/qt_text.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace {

TEST(QtText, CrossesIntoQtAndBack) {
    const Text text = "新闻 😀 𠀀 ok";
    const QString string = qstring_from_text(text);
    EXPECT_EQ(string, QString::fromUtf8(utf8(u8"新闻 😀 𠀀 ok").c_str()));
    EXPECT_EQ(text_from_qstring(string), text);
    EXPECT_EQ(text_from_qstring(QString()), "");
    EXPECT_EQ(qstring_from_text("\xFF"), QString(QChar(0xFFFD)));
}

}  // namespace
