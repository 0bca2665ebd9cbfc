#pragma once

#include "controllers/cloud_history/history_delete_model.h"

#include <QString>

class CloudRecordController;
class HistoryDeleteDialog;
class HistoryEmailDialog;
class HistoryQuickRangeDialog;
class QWidget;

// The three dialogs of the CAN and serial record pages over the page's
// controller, opened and deleted when they close: the quick ranges (the
// controller's span and its last queried span), the e-mail export (its
// contacts and chosen address; fixed Chinese texts) and the confirmation of a
// deletion (a shared device without the control right gets `refusal` and no
// dialog). `phone` fits a dialog to the phone's width.
namespace RecordDialogs
{
HistoryQuickRangeDialog* quickRange(CloudRecordController& controller, QWidget* parent, bool phone = false);
HistoryEmailDialog* email(CloudRecordController& controller, QWidget* parent, bool phone = false);
HistoryDeleteDialog* remove(CloudRecordController& controller, const QString& refusal,
    const HistoryDeleteTexts& texts, QWidget* parent, bool phone = false);
}
