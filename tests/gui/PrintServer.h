// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A print server of the test's own: the system's CUPS daemon (cupsd, from
// Debian's cups-daemon) run in the foreground on a local socket in a
// temporary folder, with two printers that keep every job's document in its
// spool folder instead of handing it to a device. A program reaches it, and
// no other printer, through the environment from Environment(); its default
// printer is then "Test". Jobs() gives what was printed, as it was sent.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <initializer_list>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

class PrintServer {
public:
    // The daemon's path, or empty where it is not installed.
    static QString Daemon()
    {
        return QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                              {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                               QStringLiteral("/sbin")});
    }

    PrintServer() = default;
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;
    ~PrintServer()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(10000)) {
                m_daemon.kill();
                m_daemon.waitForFinished();
            }
        }
    }

    // Starts the daemon; false, with Problem() saying why, when it does not
    // come up.
    bool Start()
    {
        if (!m_folder.isValid()) {
            m_problem = "no temporary folder";
            return false;
        }
        // The daemon may run its helpers as another user, who must reach
        // the folders.
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                   | QFile::ExeOther);
        for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log", "client", "home"})
            QDir().mkpath(QString::fromStdString(Path(sub)));
        Write("etc/cupsd.conf", Lines({"Listen " + Path("cups.sock"), "LogLevel info", "Browsing No",
                                       "WebInterface No", "DefaultAuthType None", "PreserveJobFiles Yes",
                                       "PreserveJobHistory Yes", "MaxJobs 0", "<Location />", "Order allow,deny",
                                       "Allow all", "</Location>", "<Policy default>", "<Limit All>",
                                       "Order deny,allow", "</Limit>", "</Policy>"}));
        Write("etc/cups-files.conf",
              Lines({"ServerRoot " + Path("etc"), "RequestRoot " + Path("spool"), "TempDir " + Path("spool/tmp"),
                     "StateDir " + Path("state"), "CacheDir " + Path("cache"), "ErrorLog " + Path("log/error_log"),
                     "AccessLog " + Path("log/access_log"), "PageLog " + Path("log/page_log"),
                     "DataDir /usr/share/cups", "FileDevice Yes"}));
        // Both printers take PDF as it comes ("-": no filter); their device
        // is /dev/null, and the spool keeps the document.
        for (const char* name : {"Test", "Other"})
            Write(std::string("etc/ppd/") + name + ".ppd", Ppd(name));
        const auto printer = [](const std::string& kind, const std::string& name) {
            return Lines({"<" + kind + " " + name + ">", "Info " + name + " printer of the tests",
                          "DeviceURI file:///dev/null", "State Idle", "Accepting Yes", "Shared No", "</" + kind + ">"});
        };
        Write("etc/printers.conf", printer("DefaultPrinter", "Test") + printer("Printer", "Other"));

        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(Daemon(), {QStringLiteral("-f"), QStringLiteral("-c"), QString::fromStdString(Path("etc/cupsd.conf")),
                                  QStringLiteral("-s"), QString::fromStdString(Path("etc/cups-files.conf"))});
        const bool accepting =
            QTest::qWaitFor([&] { return m_daemon.state() == QProcess::NotRunning || Accepting(); }, 15000);
        if (!accepting || m_daemon.state() == QProcess::NotRunning) {
            m_problem = "the print server did not start: " + m_daemon.readAll().toStdString() + Read("log/error_log");
            return false;
        }
        return true;
    }

    const std::string& Problem() const { return m_problem; }

    // The environment of a program that is to print here: the server's
    // socket, and no client settings, printer choice or lpoptions of the
    // user or the system that could name another printer.
    QProcessEnvironment Environment(QProcessEnvironment env) const
    {
        env.insert(QStringLiteral("CUPS_SERVER"), QString::fromStdString(Path("cups.sock")));
        env.insert(QStringLiteral("CUPS_SERVERROOT"), QString::fromStdString(Path("client")));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(Path("home")));
        env.remove(QStringLiteral("PRINTER"));
        env.remove(QStringLiteral("LPDEST"));
        return env;
    }

    struct Job {
        std::string printer;  // the printer it was sent to
        std::string document; // the document's bytes
    };

    // The jobs the server took, oldest first.
    std::vector<Job> Jobs() const
    {
        std::vector<Job> jobs;
        const std::string log = Read("log/error_log");
        const QDir spool(QString::fromStdString(Path("spool")));
        for (const QString& name : spool.entryList({QStringLiteral("d*-001")}, QDir::Files, QDir::Name)) {
            // The server's log says where job N went: "[Job N] Queued on "P" by ...".
            const std::string number = std::to_string(name.mid(1, name.indexOf(u'-') - 1).toInt());
            const std::string queued = "[Job " + number + "] Queued on \"";
            Job job;
            if (const auto at = log.find(queued); at != std::string::npos) {
                const auto start = at + queued.size();
                job.printer = log.substr(start, log.find('"', start) - start);
            }
            job.document = Read("spool/" + name.toStdString());
            jobs.push_back(job);
        }
        return jobs;
    }

    std::string Path(const std::string& name) const { return m_folder.path().toStdString() + "/" + name; }

private:
    static std::string Lines(std::initializer_list<std::string> lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    // True once the server takes connections on its socket.
    bool Accepting() const
    {
        const std::string path = Path("cups.sock");
        sockaddr_un address {};
        if (path.size() >= sizeof address.sun_path)
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    static std::string Ppd(const std::string& name)
    {
        return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"VORLISK.PPD\"\n*Manufacturer: \"Vorlisk tests\"\n"
               "*Product: \"(" + name + ")\"\n*ModelName: \"" + name + "\"\n*ShortNickName: \"" + name + "\"\n"
               "*NickName: \"" + name + "\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
               "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
               "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
               "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
               "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
               "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
               "*CloseUI: *PageSize\n*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
               "*DefaultPageRegion: A4\n*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
               "*CloseUI: *PageRegion\n*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
               "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n";
    }

    void Write(const std::string& name, const std::string& text) const
    {
        QFile file(QString::fromStdString(Path(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.data(), static_cast<qint64>(text.size()));
    }

    std::string Read(const std::string& name) const
    {
        QFile file(QString::fromStdString(Path(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir m_folder;
    QProcess m_daemon;
    std::string m_problem;
};
