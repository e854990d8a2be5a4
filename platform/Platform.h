#pragma once

#include "platform/Appearance.h"
#include "platform/Application.h"
#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Dialogs.h"
#include "platform/Hardware.h"
#include "platform/Log.h"
#include "platform/LoginItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PowerSupply.h"
#include "platform/ProcessTable.h"
#include "platform/Restarter.h"
#include "platform/ScriptRunner.h"
#include "platform/ServiceLink.h"
#include "platform/ServiceManager.h"
#include "platform/SleepWatcher.h"
#include "platform/Updater.h"
#include "platform/UserAccount.h"
#include "platform/Workspace.h"

namespace kelvra {

/// All that the app needs of the system, put together by an entry file or a test. What it refers to outlives the app.
struct Platform {
    Bundle bundle;
    UserAccount user;
    Clock& clock;
    Queue& mainQueue;
    Log& log;

    Hardware hardware;
    PowerSupply& powerSupply;
    SleepWatcher& sleep;
    ProcessTable& processes;

    ServiceConnector& connector;
    ServiceManager& serviceManager;
    ScriptRunner& scripts;
    Restarter& restarter;

    Application& application;
    Appearance& appearance;
    Defaults& defaults;
    Dialogs& dialogs;
    LoginItem& loginItem;
    NotificationCenter& notifications;
    Workspace& workspace;
    UpdaterFactory makeUpdater;
};

} // namespace kelvra
