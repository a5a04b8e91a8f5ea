/*
 * Numbers the icon that the window class loads as its own.
 */
#pragma once

#define IDI_APP_ICON 101
