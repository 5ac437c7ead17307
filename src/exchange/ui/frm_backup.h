#pragma once
// "Backup do Banco de Dados do Sistema" and "Restaurar Backup do Banco de Dados": thin windows over
// the backup run and the restore check (exchange/backup). The backup window keeps painting while
// the tools run; the shutdown box runs the configured command after the program has closed (none
// configured: the box is disabled). The restore window checks the file and the other connections
// before anything changes, then hands the work to qvr-backup and closes the program.

#include "exchange/backup/backup.h"
#include "exchange/backup/restauracao.h"
#include "platform/ftp/ftp.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace exchange {

// The shutdown command of the backup: "Backup/ComandoDesligar" (the program) and
// "Backup/ArgumentosDesligar" (its arguments, a list); no program: no shutdown offered.
struct ComandoDesligar {
    QString programa;
    QStringList argumentos;
    static ComandoDesligar Ler();
    bool Configurado() const { return !programa.trimmed().isEmpty(); }
};

class TFrmEfetuarBackup : public QWidget {
    Q_OBJECT
public:
    // base: the connection, the data folder, caminho_postgres and the server version; destinos:
    // the three folder fields as they open.
    TFrmEfetuarBackup(OpcoesBackup base, const QStringList& destinos, ComandoDesligar desligar, QWidget* parent = nullptr);

    QLineEdit* caminho_backup;
    QLineEdit* caminho_backup02;
    QLineEdit* caminho_backup03;
    QLineEdit* caminho_BD;
    QCheckBox* mostradetalhe;
    QCheckBox* CheckBox1;
    QLabel* mensagem;
    QPlainTextEdit* detalhes;
    QPushButton* Iniciar;
    QPushButton* Cancelar;

    // One run; true when every step succeeded.
    bool IniciarClick();
    const ResultadoBackup& Resultado() const { return resultado_; }
    // Called after a successful run with the shutdown box ticked: the program closes and the
    // command runs once it has (the program sets it).
    std::function<void(const ComandoDesligar&)> aoDesligar;
    // The upload of the archive after a successful run (the program sets it when the station's
    // FTP user and password are longer than three characters).
    std::function<platform::ResultadoFtp(const QString& arquivo, const QString& nome)> enviarFtp;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* painelPastas();
    void escolherPasta(QLineEdit* campo);
    OpcoesBackup base_;
    ComandoDesligar desligar_;
    ResultadoBackup resultado_;
};

class TFrmRestauraBkp : public QWidget {
    Q_OBJECT
public:
    TFrmRestauraBkp(QSqlDatabase db, OpcoesRestauracao base, QWidget* parent = nullptr);

    QLineEdit* caminho_backup;
    QPushButton* incluir;

    // Checks and, accepted, starts qvr-backup; true when it started (the program then closes).
    bool incluirClick();
    // Set by the program: the main window's PermiteFecharSemPerguntar and its close.
    std::function<void()> fecharPrograma;
    // The restore program started (tests replace it); default: IniciarRestauracao with qvr-backup.
    std::function<bool(const PedidoRestauracao&, QString* erro)> iniciar;
    QList<QPair<QString, QString>> ambienteReinicio;  // see PedidoRestauracao::ambiente

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    OpcoesRestauracao base_;
};

}  // namespace exchange
