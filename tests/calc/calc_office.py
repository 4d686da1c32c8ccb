"""A private headless LibreOffice for the Calc tests: a throwaway profile, a pipe of its own, the
extension installed through the office's extension manager, and the office stopped in every
outcome by the process ids this module started.

Runs in Debian's /usr/bin/python3, whose python3-uno provides the `uno` module."""
import os
import shutil
import signal
import subprocess
import tempfile
import time
import uuid

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.task import XInteractionHandler
from com.sun.star.ucb import XCommandEnvironment, XProgressHandler

SOFFICE = shutil.which("soffice") or "/usr/bin/soffice"
START_TIMEOUT = 90.0


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


class _Approve(unohelper.Base, XInteractionHandler):
    """Answers every question of the extension manager (licence, overwrite) with approval."""

    def handle(self, request):
        approve = uno.getTypeByName("com.sun.star.task.XInteractionApprove")
        for continuation in request.getContinuations():
            if continuation.queryInterface(approve) is not None:
                continuation.select()
                return


class _Progress(unohelper.Base, XProgressHandler):
    def push(self, status):
        pass

    def update(self, status):
        pass

    def pop(self):
        pass


class _CommandEnvironment(unohelper.Base, XCommandEnvironment):
    def getInteractionHandler(self):
        return _Approve()

    def getProgressHandler(self):
        return _Progress()


def _group_members(pgid):
    """The live processes of the process group (the office runs in a session of its own)."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.getpgid(int(entry)) == pgid:
                pids.append(int(entry))
        except (ProcessLookupError, PermissionError):
            pass
    return pids


def _exit_on_signal(signum, frame):
    raise SystemExit(128 + signum)


class Office:
    """with Office() as office: office.desktop, office.load(...), office.restart(), ...

    The profile lives in a temporary folder removed on exit; each start uses a new pipe name, so
    a leftover office can never be reused by mistake."""

    def __init__(self, profile=None):
        self._own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="quentax-calc-profile-")
        self.process = None
        self.context = None
        self.desktop = None
        self.log = open(os.path.join(self.profile, "soffice.log"), "w")

    def __enter__(self):
        # A test runner's SIGTERM unwinds through __exit__, which stops the office.
        signal.signal(signal.SIGTERM, _exit_on_signal)
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        pipe = "quentax_calc_" + uuid.uuid4().hex
        self.process = subprocess.Popen(
            [SOFFICE, "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
             "--nolockcheck", "--nofirststartwizard",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.join(self.profile, "user")),
             "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            try:
                self.context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                if self.process.poll() is not None and not _group_members(self.process.pid):
                    raise RuntimeError("soffice exited with status %s before accepting a connection"
                                       % self.process.returncode)
                if time.monotonic() > deadline:
                    raise RuntimeError("soffice did not accept a connection in %.0f s" % START_TIMEOUT)
                time.sleep(0.1)
        self.desktop = self.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", self.context)

    def stop(self):
        """desktop.terminate(), then whatever is left of the processes this office started is
        killed by id."""
        if self.process is None:
            return
        pgid = self.process.pid
        try:
            if self.desktop is not None:
                self.desktop.terminate()
        except Exception:  # the bridge goes away while the office shuts down
            pass
        self.desktop = self.context = None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            self.process.poll()
            if not _group_members(pgid):
                break
            time.sleep(0.1)
        for pid in _group_members(pgid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pass
        self.process = None

    def restart(self):
        self.stop()
        self.start()

    def close(self):
        try:
            self.stop()
        finally:
            self.log.close()
            if self._own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)

    def install_extension(self, path):
        """Installs an .oxt for this profile's user; it loads in process after restart()."""
        manager = self.context.getValueByName(
            "/singletons/com.sun.star.deployment.ExtensionManager")
        abort = manager.createAbortChannel()
        package = manager.addExtension(uno.systemPathToFileUrl(os.path.abspath(path)), (), "user",
                                       abort, _CommandEnvironment())
        return package

    def new_sheet_document(self):
        return self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                                 (prop("Hidden", True),))

    def load(self, path):
        return self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)),
                                                 "_blank", 0, (prop("Hidden", True),))

    def evaluate(self, formulas, prepare=None):
        """(error code, value) and the formula as Calc reads it back, for each formula (Calc
        syntax) in a new document after a hard recalculation; prepare(document) may add what
        the formulas refer to. The formulas go into column A in one setFormulaArray call, and
        column B holds each one's error code (ERRORTYPE, 0 for a value), so that both come back
        in one getDataArray call."""
        document = self.new_sheet_document()
        try:
            if prepare is not None:
                prepare(document)
            cells = document.Sheets.getByIndex(0).getCellRangeByPosition(0, 0, 1, len(formulas) - 1)
            cells.setFormulaArray(tuple((f, "=IFERROR(ERRORTYPE(A%d);0)" % (i + 1))
                                        for i, f in enumerate(formulas)))
            document.calculateAll()
            return [(int(code), value) for value, code in cells.getDataArray()], \
                [row[0] for row in cells.getFormulaArray()]
        finally:
            document.close(True)

    def function_descriptions(self):
        return self.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.sheet.FunctionDescriptions", self.context)

    @staticmethod
    def url(path):
        return uno.systemPathToFileUrl(os.path.abspath(path))
