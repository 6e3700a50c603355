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

#include <cstdio>
#include <string>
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
        Write("etc/cupsd.conf", "Listen " + Path("cups.sock") +
                                    "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                    "PreserveJobFiles Yes\nPreserveJobHistory Yes\nMaxJobs 0\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        Write("etc/cups-files.conf", "ServerRoot " + Path("etc") + "\nRequestRoot " + Path("spool") +
                                         "\nTempDir " + Path("spool/tmp") + "\nStateDir " + Path("state") +
                                         "\nCacheDir " + Path("cache") + "\nErrorLog " + Path("log/error_log") +
                                         "\nAccessLog " + Path("log/access_log") + "\nFileDevice Yes" + "\nPageLog " +
                                         Path("log/page_log") + "\nDataDir /usr/share/cups\n");
        // Both printers take PDF as it comes ("-": no filter), and keep it.
        std::string printers;
        for (const char* name : {"Test", "Other"}) {
            Write(std::string("etc/ppd/") + name + ".ppd", Ppd(name));
            printers += std::string(name) == "Test" ? "<DefaultPrinter " : "<Printer ";
            printers += std::string(name) + ">\nInfo " + name + " printer of the tests\nDeviceURI file:///dev/null\n"
                        "State Idle\nAccepting Yes\nShared No\n" +
                        (std::string(name) == "Test" ? "</DefaultPrinter>\n" : "</Printer>\n");
        }
        Write("etc/printers.conf", printers);

        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(Daemon(), {QStringLiteral("-f"), QStringLiteral("-c"), QString::fromStdString(Path("etc/cupsd.conf")),
                                  QStringLiteral("-s"), QString::fromStdString(Path("etc/cups-files.conf"))});
        const bool listening = QTest::qWaitFor(
            [&] { return m_daemon.state() == QProcess::NotRunning || QFile::exists(QString::fromStdString(Path("cups.sock"))); },
            15000);
        if (!listening || m_daemon.state() == QProcess::NotRunning) {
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
