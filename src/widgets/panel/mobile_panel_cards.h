#pragma once

#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/redraw_throttle.h"

#include <QFrame>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class MeasuringPanelBase;
class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class HintBubble;
class SpeechBubble;

// One card of the phone's card area: it draws a PanelCardCell (value with
// its limit lines, an empty card, a card of lines, a bar) and nothing else;
// a blank keeps its place unseen.
class MobilePanelCard : public QFrame
{
    Q_OBJECT
public:
    explicit MobilePanelCard(QWidget* parent = nullptr);
    void setCell(const PanelCardCell& cell);
    const PanelCardCell& cell() const { return m_cell; }

    QString valueText() const;
    QString unitText() const;
    QString labelText() const;
    QString upperText() const; // after the arrow
    QString lowerText() const;
    QString badgeText() const;
    QStringList lineTexts() const;
    // A bar's columns: each column's text, then its limit parts when shown.
    QStringList barTexts() const;
    QToolButton* cycleButton() const { return m_cycle; }
    // The line's own widget (a temperature's item).
    QWidget* lineWidget(int line) const { return m_lineRows.value(line); }

signals:
    // The cycling bar's button was tapped.
    void cycled();
    // A tap on the card or one of its lines that has a hint: the hint and
    // the widget it names.
    void hintAsked(QWidget* anchor, const QString& hint);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QHBoxLayout* buildFoot();
    QWidget* buildEmpty();
    QWidget* buildBar();
    void setState(QWidget* w, bool on);
    void setInline(bool on);
    void restyleSize(const PanelCardCell& cell, bool inlined);
    void applyShape(const PanelCardCell& cell);
    void setBadge(const PanelCardCell& cell);
    void showKindParts(const PanelCardCell& cell);
    void setValueTexts(const PanelCardCell& cell);
    void setBar(const PanelCardCell& cell);
    void setLines(const PanelCardCell& cell);
    void fitCompactLines();

    PanelCardCell m_cell;
    QLabel* m_badge;
    quint32 m_badgeArgb = 0; // the ground the badge was styled for
    QHBoxLayout* m_top;
    QHBoxLayout* m_footRow;
    QHBoxLayout* m_valueLayout;
    bool m_inline = false;
    QWidget* m_valueRow;
    QLabel* m_value;
    QLabel* m_unit;
    QLabel* m_label;
    QLabel* m_upper;
    QLabel* m_lower;
    QWidget* m_empty;
    QLabel* m_emptyLabel;
    QLabel* m_noData;
    QLabel* m_foot;
    QBoxLayout* m_lines;
    QList<QWidget*> m_lineRows;
    QList<QLabel*> m_lineLabels;
    QList<QLabel*> m_lineBadges;
    // A bar: its label, its button, and per column its text and limit parts.
    QWidget* m_bar;
    QLabel* m_barLabel;
    QToolButton* m_cycle;
    struct BarColumn {
        QWidget* box;
        QLabel* text;
        QWidget* limits;
        QLabel* upper;
        QLabel* lower;
    };
    QList<BarColumn> m_barColumns;
};

// The phone's card area of a live panel: the family's tab switch, its rows
// of cards and its row of notes, drawn from what `build` makes of the core
// at every paced redraw (and at once after any other change of the page).
// The tab is the page's own view state; the family decides what it shows.
// A bar takes its row's whole width; a cycling bar's tap is cycled(), upon
// which the page steps its own view state and refreshes.
class MobilePanelCards : public QWidget
{
    Q_OBJECT
public:
    using Build = std::function<PanelCardArea(const MeasuringPanelBase& core, int tab)>;
    MobilePanelCards(MeasuringPanelBase& core, Build build, QWidget* parent = nullptr);
    ~MobilePanelCards() override;

    // What the refresh button beside the notes does.
    void setNotesRefresh(std::function<void()> refresh) { m_notesRefresh = std::move(refresh); }
    void refresh();
    int tab() const { return m_area.tab; }
    void setTab(int tab);

    const PanelCardArea& area() const { return m_area; }
    int rowCount() const { return int(m_cards.size()); }
    int columnCount(int row) const { return int(m_cards.value(row).size()); }
    MobilePanelCard* card(int row, int column) const;
    QList<QAbstractButton*> tabButtons() const;
    QStringList noteTexts() const;
    QToolButton* notesRefreshButton() const { return m_refresh; }

    // A hint bubble stands over the widget it names for kHintMs (on the
    // clock, which a test may drive), until a tap anywhere, another hint,
    // a new tab or the cards' end; one at a time.
    static constexpr int kHintMs = 3000;
    // The grid in design units: the gap between rows and between the cards
    // of a row, a card's and a small card's height (a family may give its
    // own), the tab switch's height.
    static constexpr int kGap = 12;
    static constexpr int kCardHeight = 120;
    static constexpr int kSmallCardHeight = 30;
    static constexpr int kTabHeight = 30;
    void setHintClock(std::unique_ptr<RedrawThrottle::Clock> clock);
    void showHint(QWidget* anchor, const QString& hint);
    void hideHint();
    SpeechBubble* hint() const;

signals:
    void cycled();

protected:
    void changeEvent(QEvent* e) override;

private:
    void rebuildTabs();
    void rebuildGrid();
    void applyTheme();

    MeasuringPanelBase& m_core;
    Build m_build;
    std::function<void()> m_notesRefresh;
    PanelCardArea m_area;
    int m_requestedTab = 0;
    QWidget* m_tabBar;
    QButtonGroup* m_tabs;
    QVBoxLayout* m_grid;
    QList<QList<MobilePanelCard*>> m_cards;
    QList<QList<bool>> m_barShape; // which cells of each row were laid out as bars
    QWidget* m_notes;
    QToolButton* m_refresh;
    QList<QLabel*> m_noteLabels;
    int m_appliedTheme = -1;
    bool m_applying = false;
    HintBubble* m_hint;
};
