#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class BattCollectCloudDataController;
class BottomSheet;
class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;

// The battery pack's cell sheet on the phone: "select_all", "clear_all" and
// the 32 cells' boxes over a working copy of the visible cells; only
// "confirm_ok" hands the copy to the controller (setVisibleCells), any other
// way of closing drops it.
class BattCellSheetMobileView : public QFrame
{
    Q_OBJECT
public:
    BattCellSheetMobileView(BattCollectCloudDataController& controller, QWidget* host);

    void open();
    void close();
    bool isOpen() const;

    QCheckBox* cellBox(int cell) const { return m_boxes.value(cell); }
    // "select_all", "clear_all", "cancel", "confirm_ok".
    QPushButton* button(const QString& key) const;

signals:
    void closed();

private:
    BattCollectCloudDataController& m_controller;
    QPointer<QWidget> m_host;
    QPointer<BottomSheet> m_sheet;
    QList<QCheckBox*> m_boxes;
    QList<QPushButton*> m_buttons;
};

// The battery pack's statistics row on the phone: the count and the four
// tabs (pack voltage, current, cells, temperatures) over the tab's figures.
// A tap goes through the controller's switch with its "loading" pause. The
// cell tab shows the visible cells' numbers with "settings_short" (the cell
// sheet) and the strip of the lowest and highest visible cell; it has no
// average.
class BattStatisticsMobileView : public QFrame
{
    Q_OBJECT
public:
    explicit BattStatisticsMobileView(BattCollectCloudDataController& controller, QWidget* parent = nullptr);

    QAbstractButton* tab(int index) const;
    QString countText() const;
    // The figure shown: row 0 (tabs 0, 1) or rows 0 and 1 (tab 3), column 0
    // min, 1 max, 2 avg, each "value|time".
    QString figureText(int row, int column) const;
    QLabel* figureLabel(int row, int column) const { return m_figures.value(row).value(column); }
    // A cell's number in the cell tab, bright when the cell is shown.
    QLabel* cellNumber(int cell) const { return m_cellNumbers.value(cell); }
    bool cellNumberLit(int cell) const;
    // The strip: "min" or "max", "05串 3.281V|time".
    QString extremeText(bool max) const;
    QPushButton* settingsButton() const { return m_settings; }
    // The sheet of the cells, while it is open.
    BattCellSheetMobileView* cellSheet() const
    {
        return m_sheet && m_sheet->isOpen() ? m_sheet.data() : nullptr;
    }
    BattCellSheetMobileView* showCellSheet();

    void refresh();
    // Whether the count stands beside the tabs (else above them).
    bool countBesideTabs() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void arrangeHeader();
    QString countOf(int tab) const;
    QWidget* buildTable();
    QWidget* buildCellBlock();
    void showBody(int page);

    BattCollectCloudDataController& m_controller;
    QLabel* m_count = nullptr;
    QBoxLayout* m_header = nullptr; // the count beside the tabs, or above them
    QGridLayout* m_grid = nullptr; // the figures' table
    QLabel* m_corner = nullptr; // the table's empty first header cell
    QString m_line; // the table's inner lines' colour
    QButtonGroup* m_tabs = nullptr;
    QList<QWidget*> m_bodies; // the figures' table, the cell block
    QList<QLabel*> m_rowNames;
    QList<QList<QLabel*>> m_figures; // rows × (min, max, avg)
    QList<QLabel*> m_cellNumbers;
    QLabel* m_extremes[2] = { nullptr, nullptr };
    QPushButton* m_settings = nullptr;
    QPointer<BattCellSheetMobileView> m_sheet;
};
