#pragma once

#include "controllers/cloud_history/history_delete_model.h"
#include "widgets/cloud_history/history_style.h"

#include <QString>

class CloudRecordController;
class HistoryDeleteDialog;
class HistoryEmailDialog;
class HistoryDateTimePicker;
class HistoryQuickRangeDialog;
class LanguageController;
class QWidget;

// The three dialogs of the CAN and serial record pages over the page's
// controller, opened and deleted when they close: the quick ranges (the
// controller's span and its last queried span), the e-mail export (its
// contacts and chosen address; fixed Chinese texts) and the confirmation of a
// deletion (a shared device without the control right gets `refusal` and no
// dialog). `phone` fits a dialog to the phone's width.
namespace RecordDialogs
{
// The date-and-time picker at the span's start or end, in the language of
// the moment; only a confirmed pick is stored.
HistoryDateTimePicker* picker(
    CloudRecordController& controller, bool start, const LanguageController* language, QWidget* parent);
// The query button: the span stored as the last queried (whatever its
// order: "last_time" offers it later), then queried.
void query(CloudRecordController& controller);
HistoryQuickRangeDialog* quickRange(
    CloudRecordController& controller, QWidget* parent, HistoryDialogForm form = HistoryDialogForm::Desktop);
HistoryEmailDialog* email(
    CloudRecordController& controller, QWidget* parent, HistoryDialogForm form = HistoryDialogForm::Desktop);
HistoryDeleteDialog* remove(CloudRecordController& controller, const QString& refusal,
    const HistoryDeleteTexts& texts, QWidget* parent, bool phone = false);
}
