#pragma once

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_page_family.h"

#include <QList>
#include <QString>

class LimitController;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class ToggleSwitch;

// One upper or lower limit of a channel: arrow, label, switch, number field
// and unit. The switch writes the row's flag in place and announces the
// change of the rows; the field writes its text into the controller's limit
// texts as typed, keeping only digits, points and minus signs.
class LimitRowView : public QWidget
{
    Q_OBJECT
public:
    LimitRowView(LimitController& controller, QString channelName, bool upper, const QString& unit,
        bool large, QWidget* parent);
    void refresh();
    // Field and unit on a line of their own, for narrow cards.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    ToggleSwitch* toggle() const { return m_switch; }
    QLineEdit* field() const { return m_field; }
    bool arrowIsRed() const;
    QString key() const;

private:
    ChannelConfig* row() const;

    LimitController& m_controller;
    QString m_channelName;
    bool m_upper;
    QLabel* m_arrow = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_unit = nullptr;
    QHBoxLayout* m_top = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    int m_fieldWidth = 96;
    bool m_compact = false;
};

// Cards side by side, one per channel of the family, of equal width and
// height: a title strip over the channel's upper and lower rows.
class LimitChannelCards : public LimitChannelRegion
{
    Q_OBJECT
public:
    LimitChannelCards(LimitController& controller, const QList<LimitRow>& cards, QWidget* parent);
    void refresh() override;
    QList<LimitRowView*> rows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    LimitController& m_controller;
    QList<QWidget*> m_bodies;
    QList<LimitRowView*> m_rows;
};

// One card over the full width with a single channel's rows, drawn larger,
// in a centred column at most 500 wide. A row whose limit text the
// controller does not hold is left out.
class LimitChannelSection : public LimitChannelRegion
{
    Q_OBJECT
public:
    LimitChannelSection(
        LimitController& controller, const QString& titleKey, const QString& channelName, QWidget* parent);
    void refresh() override;
    QList<LimitRowView*> rows() const { return m_rows; }

private:
    LimitController& m_controller;
    QWidget* m_body = nullptr;
    QWidget* m_divider = nullptr;
    QList<LimitRowView*> m_rows;
};
