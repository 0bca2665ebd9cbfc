#pragma once

#include <QWidget>

#include <functional>

// The bar of a page opened over a live panel (other settings, device tools,
// cloud history): a back arrow that closes only that page, and the title. A
// back step on the page (`parent`) does what the arrow does.
QWidget* makeSubPageBar(const QString& title, QWidget* parent, std::function<void()> onBack);

// Closes a page opened over a live panel: takes it out of the panel's page
// stack and shows the page under it.
void closeSubPage(QWidget* page);

// A page opened over a live panel that later work replaces (a family's cloud
// history): named as the page it stands for, with the bar and a way back.
QWidget* makeStandInSubPage(const QString& pageName, const QString& title, QWidget* parent);
