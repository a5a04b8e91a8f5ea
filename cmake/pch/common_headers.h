// The headers nearly every file of the program parses, precompiled once.
// Only headers that behave the same in every target belong here (no QtTest:
// it changes with the Qt modules a target links).
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <QColor>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>
