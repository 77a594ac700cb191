// Another program to drag the frame into, as a chat window or an upload field would take it: a
// small window at the place its arguments give that accepts a drop of files or a PNG and prints
// what it got, one line each. Run by the end-to-end tests:
//   drop_target <x> <y>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DropTarget final : public QWidget {
  public:
    DropTarget() {
        setWindowTitle(QStringLiteral("drop target"));
        setFixedSize(200, 150);
        setStyleSheet(QStringLiteral("background: #a37"));
        setAcceptDrops(true);
    }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls() || event->mimeData()->hasFormat("image/png")) {
            event->acceptProposedAction();
        }
    }

    void dropEvent(QDropEvent* event) override {
        const QMimeData* data = event->mimeData();
        std::printf("png bytes: %lld\n", static_cast<long long>(data->data("image/png").size()));
        for (const QUrl& url : data->urls()) {
            std::printf("file: %s\n", url.toLocalFile().toUtf8().constData());
        }
        std::fflush(stdout);
        event->acceptProposedAction();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: drop_target <x> <y>\n");
        return 2;
    }
    DropTarget target;
    target.move(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt());
    target.show();
    return QApplication::exec();
}
