#pragma once

#include <QStringList>
#include <QWidget>

class ChartDoughnut;
class LimitController;
class QLabel;

// The summary card: the day's notification doughnut (20 a day), the device's
// name and id, the day's count and the account's points, the three
// instruction lines and the notification help button.
class LimitSummaryCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDailyMax = 20;

    // The phone's card stacks its lines in one column beside a smaller
    // doughnut; the desktop's puts the count and the points side by side.
    enum class Layout { Desktop, Phone };

    LimitSummaryCard(const LimitController& controller, QWidget* parent);
    LimitSummaryCard(const LimitController& controller, Layout layout, QWidget* parent);
    void refresh();

    QString nameText() const;
    QString idText() const;
    QString centreText() const;
    // The slices' values and labels in order: sent, remaining.
    QList<int> sliceValues() const;
    QStringList sliceLabels() const;
    QString countText() const;
    QString pointsText() const;

private:
    QWidget* buildChart(QWidget* parent, int size);
    void fixPhoneTextColours(QWidget* panel);

    const LimitController& m_controller;
    bool m_phone = false;
    ChartDoughnut* m_doughnut = nullptr;
    QLabel* m_centre = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_id = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_points = nullptr;
};
