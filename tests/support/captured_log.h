#pragma once
// One of the program's log categories turned on for as long as this lives, its lines collected
// instead of written: what a person who turns the log on to ask "why" would read. Left off, it
// collects what the category writes as every user runs the program: nothing, if it is right. One
// at a time, on the thread that logs.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <string_view>

#include "platform/log.h"

class CapturedLog {
  public:
    enum class Turned { on, off };

    explicit CapturedLog(LogCategory category, Turned turned = Turned::on) {
        const std::string_view name = log_category_name(category);
        category_name() = QString::fromLatin1(name.data(), qsizetype(name.size()));
        captured().clear();
        QLoggingCategory::setFilterRules(
            turned == Turned::on ? category_name() + QStringLiteral("=true") : QString());
        earlier_ = qInstallMessageHandler(keep);
    }
    ~CapturedLog() {
        qInstallMessageHandler(earlier_);
        QLoggingCategory::setFilterRules(QString());
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const QStringList& lines() const { return captured(); }

  private:
    static QString& category_name() {
        static QString name;
        return name;
    }
    static QStringList& captured() {
        static QStringList lines;
        return lines;
    }
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (QString::fromLatin1(context.category) == category_name()) {
            captured().append(message);
        }
    }

    QtMessageHandler earlier_ = nullptr;
};
