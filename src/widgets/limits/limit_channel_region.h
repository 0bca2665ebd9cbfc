#pragma once

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_page_family.h"

#include <QList>
#include <QString>

class LimitController;
class LimitLiveRowView;
class LimitSelect;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class ToggleSwitch;

// The size of a limit row: the cards', the single section's, and the roomier
// cards of the single-phase meters (arrow 24, field 120 × 40, 15 px text).
enum class LimitRowSize { Normal, Large, Roomy };

// One upper or lower limit of a channel: arrow, label, switch, number field
// and unit. The switch writes the row's flag in place and announces the
// change of the rows; the field writes its text into the controller's limit
// texts as typed, keeping only digits, points and minus signs.
class LimitRowView : public QWidget
{
    Q_OBJECT
public:
    LimitRowView(LimitController& controller, QString channelName, bool upper, const QString& unit,
        LimitRowSize size, QWidget* parent);
    void refresh();
    // Field and unit on a line of their own, for narrow cards.
    void setCompact(bool compact);
    // The width the row takes with its field and unit on the label's line.
    int oneLineWidth() const;
    // The parts side by side with fixed gaps, the whole row centred in its
    // card, instead of switch and field at the right edge.
    void setCentred();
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
    bool m_compact = false;
};

// How a family lays out its channel cards.
struct LimitCardsLayout {
    int perLine = 0; // cards on one line; 0: all of them
    LimitRowSize size = LimitRowSize::Normal;
    // Live rows (values written as typed) under the card's quantity key; a
    // card's row is the one named as the card's translated title, else the
    // row at the card's position (the first when there are fewer rows).
    bool live = false;
    bool centredRows = false; // each row centred in its card (LimitRowView::setCentred)
};

// Cards of equal width, one per channel of the family, in lines of
// `perLine` 16 apart, each line as tall as its tallest card: a title strip
// over the channel's upper and lower rows. A row whose limit text the
// controller does not hold is left out.
class LimitChannelCards : public LimitChannelRegion
{
    Q_OBJECT
public:
    LimitChannelCards(LimitController& controller, const QList<LimitRow>& cards, QWidget* parent);
    LimitChannelCards(
        LimitController& controller, const QList<LimitRow>& cards, LimitCardsLayout layout, QWidget* parent);
    void refresh() override;
    QList<LimitRowView*> rows() const { return m_rows; }
    QList<LimitLiveRowView*> liveRows() const { return m_liveRows; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    LimitController& m_controller;
    int m_perLine = 1;
    QList<QWidget*> m_bodies;
    QList<LimitRowView*> m_rows;
    QList<LimitLiveRowView*> m_liveRows;
};

// The three-phase meters' quantity cards side by side: each a title strip
// with the "tap to switch" hint over one shared upper and lower field whose
// chips turn each row's flag; a card shows its rows only while the
// controller holds the group's minimum number of rows.
class LimitPhaseCards : public LimitChannelRegion
{
    Q_OBJECT
public:
    LimitPhaseCards(
        LimitController& controller, const QList<LimitGroup>& groups, int spacing, QWidget* parent);
    void refresh() override;
    QList<LimitLiveRowView*> rows() const { return m_rows; }
    int columns() const { return m_columns; }

protected:
    // Narrow pages put the cards on two lines (never a card narrower than
    // its chips) and each field under its label.
    void resizeEvent(QResizeEvent* e) override;

private:
    void place(int columns);

    LimitController& m_controller;
    QList<LimitGroup> m_groups;
    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_cards;
    int m_columns = 0;
    QList<QWidget*> m_bodies;
    QList<LimitLiveRowView*> m_rows;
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

// The multimeters' gear card: a header with its fixed Chinese title and a
// drop-down of the rows' labels by position, over the selected gear's upper
// and lower rows in a centred column at most 500 wide. Picking a gear only
// moves the controller's selection; each gear keeps its own switches and
// texts, so nothing typed is lost. No rows: an empty list that cannot open
// and an empty body.
class LimitGearCard : public LimitChannelRegion
{
    Q_OBJECT
public:
    LimitGearCard(LimitController& controller, QWidget* parent);
    void refresh() override;
    LimitSelect* gearList() const { return m_gears; }
    // The caption before the list.
    QLabel* caption() const { return m_caption; }
    QList<LimitRowView*> rows() const { return m_rows; }
    // The unit beside a gear code's fields: the family's row of that code, none without one.
    QString unitFor(qint64 exceedFun) const;

private:
    QWidget* buildGearStrip(QWidget* cardWidget);
    QHBoxLayout* buildGearBody(QWidget* cardWidget);
    void connectGearList();
    void fillList();
    void showGear();

    LimitController& m_controller;
    LimitSelect* m_gears = nullptr;
    QLabel* m_caption = nullptr;
    QWidget* m_body = nullptr;
    int m_shownRow = -2; // the row whose editors the body holds
    QList<LimitRowView*> m_rows;
};
