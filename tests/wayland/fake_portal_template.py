'''A desktop portal with global shortcuts, for the tests of the portal client.

It answers as the real portal does: every GlobalShortcuts call returns the path of a request,
built from the caller's unique name and its handle_token, and the outcome follows in that
request's Response signal. Parameters (all optional):

  global_shortcuts (bool, True): whether the portal offers the GlobalShortcuts interface
  registry (bool, True): whether it offers org.freedesktop.host.portal.Registry
  create_session_response, bind_response (int, 0): the Response codes of the two calls
  silent (list of method names, []): calls whose Response never comes
  held (list of method names, []): calls whose Response waits for ReleaseResponse
  trigger_description (str, "Alt+Space"): the desktop's words for the bound trigger
  bind_none (bool, False): whether the bind's answer lists no shortcut as bound
  malformed (str, ""): one answer of the wrong shape: "response_type" (a Response of type s),
      "session_handle" (a number), "session_handle_text" (a string that is no object path),
      "no_session_handle", "shortcuts_type" (a string)
'''

import time

import dbus
from dbusmock import MOCK_IFACE
from dbusmock.mockobject import objects
from gi.repository import GLib

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
SYSTEM_BUS = False

REGISTRY_IFACE = 'org.freedesktop.host.portal.Registry'
REQUEST_IFACE = 'org.freedesktop.portal.Request'
SESSION_IFACE = 'org.freedesktop.portal.Session'


def load(mock, parameters):
    mock.portal = {
        'global_shortcuts': parameters.get('global_shortcuts', True),
        'registry': parameters.get('registry', True),
        'create_session_response': parameters.get('create_session_response', 0),
        'bind_response': parameters.get('bind_response', 0),
        'silent': parameters.get('silent', []),
        'held': parameters.get('held', []),
        'trigger_description': parameters.get('trigger_description', 'Alt+Space'),
        'bind_none': parameters.get('bind_none', False),
        # As some desktops' portals: bind the list the session was created with, not the bind's.
        'binds_session_shortcuts': parameters.get('binds_session_shortcuts', False),
        'malformed': parameters.get('malformed', ''),
    }
    mock.sessions = []
    mock.closed_sessions = []
    mock.registrations = []
    mock.callers = set()
    mock.last_bind = {}
    mock.session_shortcuts = {}
    mock.held_responses = {}


def _sender_element(sender):
    return sender[1:].replace('.', '_')


def _require(available, interface):
    if not available:
        raise dbus.exceptions.DBusException(
            f'No such interface "{interface}"', name='org.freedesktop.DBus.Error.UnknownMethod')


def _respond(mock, method, path, code, results):
    if mock.portal['malformed'] == 'response_type':
        signature, arguments = 's', ['not a response']
    else:
        signature, arguments = 'ua{sv}', [dbus.UInt32(code), dbus.Dictionary(results, signature='sv')]

    def emit():
        mock.EmitSignalDetailed(REQUEST_IFACE, 'Response', signature, arguments,
                                {'path': dbus.ObjectPath(path)})
        return False

    if method in mock.portal['silent']:
        return
    if method in mock.portal['held']:
        mock.held_responses[method] = emit
        return
    # After the method has returned the request's path, as the real portal does.
    GLib.idle_add(emit)


@dbus.service.method(REGISTRY_IFACE, in_signature='sa{sv}', out_signature='',
                     sender_keyword='sender')
def Register(self, app_id, _options, sender):
    _require(self.portal['registry'], REGISTRY_IFACE)
    if sender in self.callers or sender in [caller for caller, _ in self.registrations]:
        raise dbus.exceptions.DBusException(
            'Registration must come once, before any other call',
            name='org.freedesktop.portal.Error.Failed')
    self.registrations.append((sender, str(app_id)))


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender):
    _require(self.portal['global_shortcuts'], MAIN_IFACE)
    self.callers.add(sender)
    request = f'{MAIN_OBJ}/request/{_sender_element(sender)}/{options["handle_token"]}'
    session = f'{MAIN_OBJ}/session/{_sender_element(sender)}/{options["session_handle_token"]}'
    # As the real portal: a session whose handle is in use cannot be created again; it is free
    # once its client has closed it.
    if session in objects:
        raise dbus.exceptions.DBusException(
            f'Session {session} already exists', name='org.freedesktop.portal.Error.Failed')
    self.AddObject(session, SESSION_IFACE, {}, [
        ('Close', '', '', f'objects["{MAIN_OBJ}"].closed_sessions.append(self.path); '
                          f'objects["{MAIN_OBJ}"].RemoveObject(self.path)'),
    ])
    self.session_shortcuts[session] = list(options.get('shortcuts', []))
    self.sessions.append(session)
    malformed = self.portal['malformed']
    if malformed == 'session_handle':
        results = {'session_handle': dbus.Int32(7)}
    elif malformed == 'session_handle_text':
        results = {'session_handle': 'not a path'}
    elif malformed == 'no_session_handle':
        results = {}
    else:
        results = {'session_handle': session}
    _respond(self, 'CreateSession', request, self.portal['create_session_response'], results)
    return dbus.ObjectPath(request)


@dbus.service.method(MAIN_IFACE, in_signature='oa(sa{sv})sa{sv}', out_signature='o',
                     sender_keyword='sender')
def BindShortcuts(self, session_handle, shortcuts, parent_window, options, sender):
    _require(self.portal['global_shortcuts'], MAIN_IFACE)
    self.callers.add(sender)
    request = f'{MAIN_OBJ}/request/{_sender_element(sender)}/{options["handle_token"]}'
    self.last_bind = {'session': str(session_handle), 'parent_window': str(parent_window)}
    if self.portal['binds_session_shortcuts']:
        shortcuts = self.session_shortcuts.get(str(session_handle), [])
    for shortcut_id, properties in shortcuts:
        self.last_bind['id'] = str(shortcut_id)
        for key, value in properties.items():
            self.last_bind[str(key)] = str(value)
    if self.portal['malformed'] == 'shortcuts_type':
        results = {'shortcuts': 'not a list'}
    else:
        bound = [dbus.Struct((shortcut_id, dbus.Dictionary({
            'description': properties['description'],
            'trigger_description': self.portal['trigger_description'],
        }, signature='sv'))) for shortcut_id, properties in shortcuts]
        if self.portal['bind_none']:
            bound = []
        results = {'shortcuts': dbus.Array(bound, signature='(sa{sv})')}
    code = self.portal['bind_response']
    _respond(self, 'BindShortcuts', request, code, results if code == 0 else {})
    return dbus.ObjectPath(request)


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def ReleaseResponse(self, method):
    '''Sends the held Response of the last call of `method`.'''
    self.held_responses.pop(method)()


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='a{ss}')
def LastBind(self):
    '''What the last BindShortcuts asked for: session, parent_window, id and its properties.'''
    return dbus.Dictionary(self.last_bind, signature='ss')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='as')
def Sessions(self):
    '''The sessions created so far, oldest first.'''
    return dbus.Array(self.sessions, signature='s')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='as')
def ClosedSessions(self):
    '''The sessions their client has closed, in order.'''
    return dbus.Array(self.closed_sessions, signature='s')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='as')
def RegisteredApplications(self):
    '''The application ids registered through the registry.'''
    return dbus.Array([app_id for _, app_id in self.registrations], signature='s')


@dbus.service.method(MOCK_IFACE, in_signature='sss', out_signature='')
def Activate(self, session, shortcut_id, token):
    '''Presses a shortcut of `session`; the token goes into the options when not empty.'''
    options = dbus.Dictionary({'activation_token': token} if token else {}, signature='sv')
    self.EmitSignal(MAIN_IFACE, 'Activated', 'osta{sv}', [
        dbus.ObjectPath(session), shortcut_id, dbus.UInt64(int(time.monotonic() * 1000)), options])


@dbus.service.method(MOCK_IFACE, in_signature='sss', out_signature='')
def ChangeTrigger(self, session, shortcut_id, trigger_description):
    '''Tells the client that the user gave the shortcut another trigger.'''
    changed = [dbus.Struct((shortcut_id, dbus.Dictionary({
        'description': 'changed',
        'trigger_description': trigger_description,
    }, signature='sv')))]
    self.EmitSignal(MAIN_IFACE, 'ShortcutsChanged', 'oa(sa{sv})', [
        dbus.ObjectPath(session), dbus.Array(changed, signature='(sa{sv})')])


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def EndSession(self, session):
    '''Ends `session` from the desktop's side, as when the user removes the shortcut.'''
    self.EmitSignalDetailed(SESSION_IFACE, 'Closed', 'a{sv}',
                            [dbus.Dictionary({}, signature='sv')],
                            {'path': dbus.ObjectPath(session)})
