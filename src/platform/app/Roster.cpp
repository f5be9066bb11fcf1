/*
 * Answers questions about running applications from be_app alone, as this process's application is
 * the only one it knows. Lookups by signature go through running_application(), and the details
 * come from the application's own GetAppInfo(). The roster keeps no state, so one constant object
 * serves all callers through be_roster.
 */
#include <app/Roster.h>

#include <cstring>
#include <strings.h>
#include <unistd.h>

#include <app/Application.h>
#include <app/Message.h>

namespace {

const BRoster sRoster;


// The running application, when it has this signature.
BApplication* running_application(const char* signature)
{
	// An application whose InitCheck() fails counts as not running. The signature is compared
	// without regard to case.
	BApplication* app = be_app;
	if (signature == NULL || app == NULL || app->InitCheck() != B_OK
		|| strcasecmp(signature, app->Signature()) != 0)
		return NULL;
	return app;
}

}	// namespace

const BRoster* be_roster = &sRoster;


app_info::app_info()
	:
	thread(-1),
	team(-1),
	flags(B_SINGLE_LAUNCH),
	signature{}
{
}


BRoster::BRoster()
{
}


bool BRoster::IsRunning(const char* signature) const
{
	return running_application(signature) != NULL;
}


status_t BRoster::FindApp(const char* signature, entry_ref* app) const
{
	if (signature == NULL || app == NULL)
		return B_BAD_VALUE;
	app_info info;
	status_t status = GetAppInfo(signature, &info);
	// Any failure of the lookup becomes this one error, and *app stays untouched.
	if (status != B_OK)
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	*app = info.ref;
	return B_OK;
}


status_t BRoster::GetAppInfo(const char* signature, app_info* info) const
{
	if (signature == NULL || info == NULL)
		return B_BAD_VALUE;
	BApplication* app = running_application(signature);
	if (app == NULL)
		return B_ERROR;
	return app->GetAppInfo(info);
}


status_t BRoster::GetRunningAppInfo(team_id team, app_info* info) const
{
	if (info == NULL)
		return B_BAD_VALUE;
	BApplication* app = be_app;
	// Only this process's own id can match; any other team is unknown here.
	if (team != getpid() || app == NULL || app->InitCheck() != B_OK)
		return B_BAD_TEAM_ID;
	return app->GetAppInfo(info);
}


status_t BRoster::Broadcast(BMessage* message) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	// With no application there is nobody to tell, which counts as success.
	if (be_app == NULL)
		return B_OK;
	return be_app_messenger.SendMessage(message);
}
