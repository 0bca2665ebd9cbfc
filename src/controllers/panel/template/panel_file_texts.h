#pragma once

#include <QString>

// The phone's file sheet and save dialog texts of a family: the keys of a
// list that could not be read, a deletion or a share that failed and a
// share that went through. A failure reads "@error" in its key's text, or
// with `colonForm` the key's text, ": " and the error.
struct PanelFileTexts {
    QString loadFailKey = QStringLiteral("failed_to_load_file_list");
    QString deleteFailKey = QStringLiteral("delete_failed");
    QString shareFailKey = QStringLiteral("share_failed");
    QString shareSuccessKey = QStringLiteral("share_success");
    bool colonForm = false;
    // Fixed words before the error of a failed share, where a page fixes
    // them (none: the failure of shareFailKey).
    QString shareFailedLead = {};
    // The toast of a deletion that went through.
    QString deleteSuccessKey = QStringLiteral("file_deleted");

    QString failure(const QString& key, const QString& error) const;
    QString shareFailure(const QString& error) const;

    // The H4's: "Share file failed: …", "File shared successfully".
    static PanelFileTexts colonTexts()
    {
        return PanelFileTexts { QStringLiteral("load_file_list_fail"), QStringLiteral("delete_file_fail"),
            QStringLiteral("share_file_fail"), QStringLiteral("file_share_success"), true, QString() };
    }

    // The history pages' file list: "Shared", "Deleted".
    static PanelFileTexts historyTexts()
    {
        PanelFileTexts t;
        t.shareSuccessKey = QStringLiteral("share_success_toast");
        t.deleteSuccessKey = QStringLiteral("delete_success_toast");
        return t;
    }

    bool operator==(const PanelFileTexts&) const = default;
};
