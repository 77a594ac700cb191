// Files dragged onto the real window (offscreen) from another program whose data may stop
// answering: the drop asks the source for the files once more, and a source on a loaded machine
// may not answer in time. The drop then takes the files the drag carried when it entered, so the
// picture is filed and shown rather than lost; a drag that left the window first drops nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "assets/builtin_pictures.h"
#include "support/app_fixture.h"
#include "support/row_name.h"

namespace {

// The data of a drag from another program, which answers until it is told to fall silent.
class SourceData final : public QMimeData {
  public:
    explicit SourceData(const QUrl& file) : file_(file) {}
    void fall_silent() { silent_ = true; }

    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

  protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (silent_ || type != QStringLiteral("text/uri-list")) {
            return {};
        }
        return QVariantList{file_};
    }

  private:
    QUrl file_;
    bool silent_ = false;
};

struct DropCase {
    const char* name;
    bool silent_at_drop;
    bool left_before_drop;
    bool filed;
    friend void PrintTo(const DropCase& row, std::ostream* out) { *out << row.name; }
};

class DropData : public testing::TestWithParam<DropCase> {};

TEST_P(DropData, FilesWhatTheDragCarriedWhenItEntered) {
    AppFixture f;
    f.seed_library();
    f.window->register_drop_target();
    const std::filesystem::path file = f.directory.path() / "dropped.jpg";
    write_bytes(file, assets::advert_picture());
    SourceData data(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    const QPoint over_frame(300, 200);

    QDragEnterEvent enter(over_frame, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the window did not take the drag";
    QDragMoveEvent move(over_frame + QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &move);
    if (GetParam().left_before_drop) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(f.window.get(), &leave);
    }
    if (GetParam().silent_at_drop) {
        data.fall_silent();
    }
    QDropEvent drop(QPointF(over_frame + QPoint(2, 2)), Qt::CopyAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &drop);

    const std::filesystem::path filed = f.library_folder() / "7.jpg";
    EXPECT_EQ(std::filesystem::exists(filed), GetParam().filed);
    if (GetParam().filed) {
        EXPECT_EQ(read_bytes(filed), block_of(assets::advert_picture()));
        EXPECT_TRUE(f.main_picture_is(assets::advert_picture()));
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, DropData,
                         testing::Values(DropCase{"SourceAnsweringAtTheDrop", false, false, true},
                                         DropCase{"SourceSilentAtTheDrop", true, false, true},
                                         DropCase{"SourceSilentAfterTheDragLeft", true, true,
                                                  false}),
                         RowName());

}  // namespace
