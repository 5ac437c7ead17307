/*
 * Gathers what a database backup or restore needs from two windows, runs the backup in place and
 * hands the restore to another process. The backup path copies the base options, adds the folders
 * on screen and the callbacks, calls EfetuarBackup() synchronously, then goes on to the optional
 * upload and the shutdown callback. The restore path is a chain of checks that builds a
 * PedidoRestauracao, and an early return leaves the database untouched. Both windows delete
 * themselves on close and keep their base options unchanged, so a failed attempt can be repeated
 * with other input.
 */
#include "exchange/ui/frm_backup.h"

#include "platform/settings.h"
#include "shell/mensagens.h"
#include "platform/acesso/controle_acesso.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuario_ferramenta.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace exchange {

// Reads the two settings at the moment of the call. A program name that is empty or blank makes
// Configurado() false, whatever the arguments hold.
ComandoDesligar ComandoDesligar::Ler()
{
    ComandoDesligar c;
    c.programa = platform::Settings::value(QStringLiteral("Backup"), QStringLiteral("ComandoDesligar")).toString();
    c.argumentos = platform::Settings::value(QStringLiteral("Backup"), QStringLiteral("ArgumentosDesligar")).toStringList();
    return c;
}

namespace {
// Lets pending repaints through while the backup blocks the event loop. User input is excluded so
// that a click or key cannot re-enter the window's methods halfway through a run.
void pintar() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
}  // namespace

// Builds the window and fills it from the options. painelPastas() has to run before the setText()
// calls below, because it is what creates the three folder fields and caminho_BD.
TFrmEfetuarBackup::TFrmEfetuarBackup(OpcoesBackup base, const QStringList& destinos, ComandoDesligar desligar, QWidget* parent)
    : QWidget(parent), base_(std::move(base)), desligar_(std::move(desligar))
{
    setObjectName(QStringLiteral("FrmEfetuarBackup"));
    setWindowTitle(QStringLiteral("Backup do Banco de Dados do Sistema"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("<b>Efetuar backup de dados</b><br>Faça o backup dos seus dados todos os dias"));
    l->addWidget(titulo);
    l->addWidget(painelPastas());
    mostradetalhe = new QCheckBox(QStringLiteral("Mostrar Detalhes"));
    CheckBox1 = new QCheckBox(QStringLiteral("Desligar o Computador ao Concluir?"));
    // IniciarClick() looks at this enabled state again before shutting down, so a tick set by code
    // on a disabled box has no effect.
    CheckBox1->setEnabled(desligar_.Configurado());
    if (!desligar_.Configurado()) CheckBox1->setToolTip(QStringLiteral("Nenhum comando de desligamento configurado (Backup/ComandoDesligar)."));
    l->addWidget(mostradetalhe);
    l->addWidget(CheckBox1);
    mensagem = new QLabel;
    mensagem->setObjectName(QStringLiteral("mensagem"));
    l->addWidget(mensagem);
    detalhes = new QPlainTextEdit;
    detalhes->setReadOnly(true);
    detalhes->setVisible(false);
    l->addWidget(detalhes);
    auto* botoes = new QHBoxLayout;
    Iniciar = new QPushButton(QStringLiteral("&Iniciar"));
    Iniciar->setToolTip(QStringLiteral("Clique aqui para iniciar o backup."));
    Cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    botoes->addStretch();
    botoes->addWidget(Iniciar);
    botoes->addWidget(Cancelar);
    l->addLayout(botoes);

    // value() gives an empty string past the end of the list, so destinos may hold fewer than
    // three folders: with one entry, the second and third fields open blank.
    caminho_backup->setText(destinos.value(0));
    caminho_backup02->setText(destinos.value(1));
    caminho_backup03->setText(destinos.value(2));
    const FerramentasPg f(base_.caminhoPostgres, base_.versaoServidor);
    // Shows where the PostgreSQL tools were found: their folder when there is one, "(PATH)" when
    // they are available without a folder, and blank when they are not available. The field is
    // informative; the run takes its tools from base_.
    caminho_BD->setText(f.Pasta().isEmpty() ? (f.Disponivel() ? QStringLiteral("(PATH)") : QString()) : f.Pasta());

    connect(mostradetalhe, &QCheckBox::toggled, detalhes, &QWidget::setVisible);
    connect(Iniciar, &QPushButton::clicked, this, [this] { IniciarClick(); });
    connect(Cancelar, &QPushButton::clicked, this, &QWidget::close);
    resize(560, 300);
}

// Creates the three destination rows in one loop, then the read-only tools field. The returned
// panel has no parent yet; the layout that receives it takes ownership.
QWidget* TFrmEfetuarBackup::painelPastas()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Selecione a pasta onde o backup(s) será salvo")), 0, 0, 1, 2);
    // Addresses of the member pointers, so the loop can assign the members themselves. Row i of
    // the grid holds field i, below the heading in row 0: caminho_backup02 is index 1 and lands in
    // row 2.
    QLineEdit** campos[] = {&caminho_backup, &caminho_backup02, &caminho_backup03};
    const char* nomes[] = {"caminho_backup", "caminho_backup02", "caminho_backup03"};
    for (int i = 0; i < 3; ++i) {
        *campos[i] = new QLineEdit;
        (*campos[i])->setObjectName(QString::fromLatin1(nomes[i]));
        auto* b = new QPushButton(QStringLiteral("..."));
        b->setObjectName(QString::fromLatin1(nomes[i]) + QStringLiteral("_procurar"));
        b->setFixedWidth(36);
        // The lambda needs its own copy of the pointer, since the array and the loop counter are
        // gone by the time the button is clicked.
        QLineEdit* campo = *campos[i];
        connect(b, &QPushButton::clicked, this, [this, campo] { escolherPasta(campo); });
        g->addWidget(campo, i + 1, 0);
        g->addWidget(b, i + 1, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("Caminho do Banco de Dados")), 4, 0, 1, 2);
    caminho_BD = new QLineEdit;
    caminho_BD->setObjectName(QStringLiteral("caminho_BD"));
    caminho_BD->setReadOnly(true);
    g->addWidget(caminho_BD, 5, 0, 1, 2);
    g->setColumnStretch(0, 1);
    return w;
}

void TFrmEfetuarBackup::escolherPasta(QLineEdit* campo)
{
    // Opens the dialog in the folder already typed, or in the data folder when the field is blank.
    // A cancelled dialog returns an empty string and leaves the field as it was.
    const QString inicio = campo->text().trimmed().isEmpty() ? base_.pastaDados : campo->text().trimmed();
    const QString p = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a pasta"), inicio);
    if (!p.isEmpty()) campo->setText(p);
}

// Runs one backup from start to end on the interface thread. Returns false when the backup fails
// and also when it succeeds but the upload does not; Resultado() tells the two apart, because it
// describes the backup alone.
bool TFrmEfetuarBackup::IniciarClick()
{
    // Puts the buttons back from its destructor, so the early returns below, or an exception,
    // cannot leave the window locked with Iniciar disabled.
    struct Reativa {
        TFrmEfetuarBackup* f;
        ~Reativa()
        {
            f->Iniciar->setEnabled(true);
            f->Cancelar->setEnabled(true);
            f->mostradetalhe->setEnabled(true);
            f->Iniciar->setText(QStringLiteral("&Iniciar"));
        }
    } reativa{this};
    Iniciar->setEnabled(false);
    // Disabling Cancelar also blocks Escape, because keyPressEvent() tests this button before it
    // closes the window.
    Cancelar->setEnabled(false);
    mostradetalhe->setEnabled(false);
    Iniciar->setText(QStringLiteral("Iniciando..."));
    detalhes->clear();
    // Works on a copy, so the callbacks and folders of this run do not stay in base_. The
    // callbacks capture this window and are meant for the duration of the call below.
    OpcoesBackup o = base_;
    // The order matters: campoInvalido in the result is used further down as an index into these
    // same three fields.
    o.destinos = {caminho_backup->text(), caminho_backup02->text(), caminho_backup03->text()};
    // Each progress text replaces the status label but is appended to the details, which keep the
    // full sequence even while they are hidden. Without the repaint, neither would show until the
    // run ended.
    o.progresso = [this](const QString& s) {
        mensagem->setText(s);
        detalhes->appendPlainText(s);
        pintar();
    };
    o.aguardar = pintar;
    o.sobrescrever = [](const QString& p) { return funcoes::Pergunta(p); };
    pintar();
    // Stored in the member before it is examined, so Resultado() describes this run on the failure
    // paths as well.
    resultado_ = EfetuarBackup(o);
    // Adds a summary of the steps after the live progress texts. A failed step named "X" with
    // detail "Y" becomes "FALHA: X - Y"; with no detail, the dash is dropped.
    for (const PassoBackup& p : resultado_.passos)
        detalhes->appendPlainText((p.ok ? QStringLiteral("OK: ") : QStringLiteral("FALHA: ")) + p.nome +
                                  (p.detalhe.isEmpty() ? QString() : QStringLiteral(" - ") + p.detalhe));
    if (!resultado_.ok) {
        mensagem->setText(QStringLiteral("Backup não efetuado!"));
        // A negative value means that no folder field is to blame. Otherwise it must be 0 to 2 and
        // picks the field to focus: 1 puts the cursor in caminho_backup02.
        if (resultado_.campoInvalido >= 0) {
            funcoes::Alerta(resultado_.mensagem);
            QLineEdit* campos[] = {caminho_backup, caminho_backup02, caminho_backup03};
            campos[resultado_.campoInvalido]->setFocus();
        } else if (resultado_.mensagem == kMsgSemFerramentas) {
            funcoes::Alerta(resultado_.mensagem);
        } else {
            funcoes::Erro(resultado_.mensagem);
        }
        return false;
    }
    // From here on the archive exists, so a later failure concerns the copy on the server and the
    // label says so.
    mensagem->setText(kMsgSucesso);
    // An unset callback means that no upload is wanted, and the run goes straight to the shutdown
    // check.
    if (enviarFtp) {
        mensagem->setText(QStringLiteral("Transferindo para o Servidor FTP"));
        pintar();
        const platform::ResultadoFtp f = enviarFtp(resultado_.arquivo, resultado_.nomeZip);
        detalhes->appendPlainText((f.ok ? QStringLiteral("OK: FTP") : QStringLiteral("FALHA: FTP - ")) + f.erro);
        if (!f.ok) {
            mensagem->setText(QStringLiteral("Backup gravado; a transferência para o servidor FTP falhou."));
            funcoes::Erro(QStringLiteral("Não foi possível se conectar ao servidor remoto, verifique os dados da conexão e tente "
                                         "novamente mais tarde.") +
                          u'\r' + QStringLiteral("Erro: ") + f.erro);
            // Leaving here also skips the shutdown, so the computer stays on with the error in
            // view.
            return false;
        }
        mensagem->setText(QStringLiteral("Transferência Realizada Com Sucesso!"));
    }
    // Comes last because the callback may close the program. It needs the tick, an enabled box and
    // a callback; if one is missing, the run still counts as successful.
    if (CheckBox1->isChecked() && CheckBox1->isEnabled() && aoDesligar) {
        mensagem->setText(QStringLiteral("O Computador está sendo Desligado...!"));
        aoDesligar(desligar_);
    }
    return true;
}

// Escape acts like Cancelar. While a run has that button disabled, the key goes to the base class
// instead of closing the window under the running method.
void TFrmEfetuarBackup::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && Cancelar->isEnabled()) close();
    else QWidget::keyPressEvent(e);
}

// Builds the restore window. db is the open connection that incluirClick() queries for other users
// and for the database owner, while base holds the connection data that goes to the restore
// program.
TFrmRestauraBkp::TFrmRestauraBkp(QSqlDatabase db, OpcoesRestauracao base, QWidget* parent)
    : QWidget(parent), db_(db), base_(std::move(base))
{
    setObjectName(QStringLiteral("FrmRestauraBkp"));
    setWindowTitle(QStringLiteral("Restaurar Backup do Banco de Dados"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Selecione o Arquivo de backup")), 0, 0, 1, 2);
    caminho_backup = new QLineEdit;
    caminho_backup->setObjectName(QStringLiteral("caminho_backup"));
    auto* procurar = new QPushButton(QStringLiteral("..."));
    procurar->setFixedWidth(36);
    l->setColumnStretch(0, 1);
    l->addWidget(caminho_backup, 1, 0);
    l->addWidget(procurar, 1, 1);
    incluir = new QPushButton(QStringLiteral("Restaurar Backup do Sistema"));
    incluir->setToolTip(QStringLiteral("Restaura o backup escolhido no lugar do banco de dados em uso"));
    l->addWidget(incluir, 2, 0, 1, 2);
    connect(procurar, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o Arquivo de Backup"), base_.pastaDados,
                                                       QStringLiteral("Backups do sistema (*.zip *.backup);;Todos (*)"));
        if (!f.isEmpty()) caminho_backup->setText(f);
    });
    connect(incluir, &QPushButton::clicked, this, [this] { incluirClick(); });
    // Default starter, which a caller may replace after construction. It reports failure through
    // *erro and false, and incluirClick() shows that text, so a replacement should fill it in too.
    iniciar = [](const PedidoRestauracao& p, QString* erro) {
        const QString programa = ProgramaBackup();
        if (programa.isEmpty()) {
            *erro = QStringLiteral("O programa de restauração (qvr-backup) não foi encontrado junto do sistema.");
            return false;
        }
        return IniciarRestauracao(programa, p, erro);
    };
    resize(520, 130);
}

// Goes from local checks to database checks to questions, so the user is not asked for passwords
// when the restore could not start anyway. Nothing is handed over until iniciar() is called near
// the end.
bool TFrmRestauraBkp::incluirClick()
{
    const QString arquivo = caminho_backup->text().trimmed();
    if (arquivo.isEmpty()) {
        funcoes::Alerta(kMsgArquivoVazio);
        caminho_backup->setFocus();
        return false;
    }
    if (!QFileInfo(arquivo).isFile()) {
        funcoes::Alerta(kMsgSelecioneArquivo);
        caminho_backup->setFocus();
        return false;
    }
    incluir->setEnabled(false);
    // Re-enables the button on the early returns and on exceptions. Clearing b cancels that, which
    // is how a started restore keeps the button disabled.
    struct Reativa {
        QPushButton* b;
        ~Reativa()
        {
            if (b) b->setEnabled(true);
        }
    } reativa{incluir};
    try {
        const FerramentasPg f(base_.caminhoPostgres, base_.versaoServidor);
        // pg_restore is looked up by name as well, because having some PostgreSQL tools available
        // does not prove that this one is there.
        if (!f.Disponivel() || f.Programa(QStringLiteral("pg_restore")).isEmpty()) {
            funcoes::Alerta(kMsgSemFerramentas);
            return false;
        }
        const ArquivoRestauracao a = VerificarArquivoRestauracao(arquivo, f, PastaBackup(base_.pastaDados));
        // The check may leave a temporary dump behind. It is removed before the result is
        // examined, so a rejected file leaves none either; the restore request carries the chosen
        // file, not this dump.
        if (a.temporario) QFile::remove(a.dump);
        if (!a.ok) {
            funcoes::Alerta(a.erro);
            return false;
        }
        // Checked ahead of the confirmation: a restore replaces the whole database, so other
        // connected sessions have to end first, and the message is built from the list found.
        const QStringList outras = OutrasConexoes(db_);
        if (!outras.isEmpty()) {
            funcoes::Alerta(MensagemOutrasConexoes(outras));
            return false;
        }
        if (!funcoes::Pergunta(QStringLiteral("O banco de dados %1 será substituído pelo backup escolhido (um backup de segurança "
                                              "dele será gravado antes). O sistema será fechado e aberto novamente. Continuar?")
                                   .arg(base_.conexao.banco)))
            return false;
        PedidoRestauracao p;
        p.opcoes = base_;
        p.opcoes.arquivo = arquivo;
        // a database the stations' role does not own is restored by its owner: the installation's
        // pg-dono, else the owner's account typed here (kept nowhere)
        if (const QString dono = DonoNecessario(db_); !dono.isEmpty()) {
            // A stored owner account is used without asking. The prompts below appear when there
            // is none, and cancelling one of them ends the method silently.
            std::optional<ContaDono> c = LerContaDono(base_.pastaDados);
            if (!c) {
                bool ok = false;
                ContaDono digitada;
                // The owner's name found in the database is offered as the default. The name is
                // trimmed, but the password is taken exactly as typed, since spaces may belong to
                // it.
                digitada.usuario = QInputDialog::getText(this, windowTitle(),
                                                         QStringLiteral("Usuário dono do banco de dados %1:").arg(base_.conexao.banco),
                                                         QLineEdit::Normal, dono, &ok).trimmed();
                if (!ok || digitada.usuario.isEmpty()) return false;
                // the installation made that password and showed it nowhere: where it is kept
                const QString arquivoDono = ArquivoContaDono(base_.pastaDados);
                const QString onde = arquivoDono.isEmpty()
                                         ? QString()
                                         : QStringLiteral(" (está em %1, que só a conta do banco de dados local lê)").arg(arquivoDono);
                digitada.senha = QInputDialog::getText(this, windowTitle(),
                                                       QStringLiteral("Senha do usuário %1%2:").arg(digitada.usuario, onde),
                                                       QLineEdit::Password, QString(), &ok);
                if (!ok || digitada.senha.isEmpty()) return false;
                // a mistyped account is said here, before the program closes for a restore that would fail
                if (const QString recusa = ConferirContaDono(base_.conexao, digitada); !recusa.isEmpty()) {
                    funcoes::Alerta(recusa);
                    return false;
                }
                c = digitada;
            }
            // Records the stations' role before the next two lines put the owner's account in the
            // connection. base_ keeps the original user, so a second attempt starts again from the
            // stations' account.
            p.opcoes.papelEstacoes = base_.conexao.usuario;
            p.opcoes.conexao.usuario = c->usuario;
            p.opcoes.conexao.senha = c->senha;
        }
        // on behalf of the logged-in user: qvr-backup checks the restore window's right again, by the
        // user's session in the database, or, where the database keeps none, by the password
        platform::ControleAcesso* uc = shell::vUserControl();
        // With nobody logged in, the request goes out without a user, session or password.
        if (uc && uc->Logado()) {
            p.usuarioSistema = uc->Login();
            p.sessao = uc->ChaveSessaoBanco();
            // An existing session key avoids the prompt. The password is asked for, and checked
            // here, when that key is empty.
            if (p.sessao.isEmpty()) {
                bool ok = false;
                p.senhaUsuario = QInputDialog::getText(this, windowTitle(),
                                                       QStringLiteral("Senha do usuário %1 para restaurar:").arg(p.usuarioSistema),
                                                       QLineEdit::Password, QString(), &ok);
                if (!ok) return false;
                // a mistyped password is said here, before the program closes for a restore that would refuse it
                if (!uc->Conferir(p.usuarioSistema, p.senhaUsuario)) {
                    funcoes::Alerta(QString::fromUtf8(UFuncoesUsuarios::kUsuarioInvalido));
                    return false;
                }
            }
        }
        // What the other program needs to wait for this process and open it again. arguments()
        // starts with the program itself, so mid(1) drops it: {"app", "-x"} becomes {"-x"}.
        p.aguardarPid = QCoreApplication::applicationPid();
        p.programa = QCoreApplication::applicationFilePath();
        p.argumentos = QCoreApplication::arguments().mid(1);
        p.ambiente = ambienteReinicio;
        QString erro;
        if (!iniciar || !iniciar(p, &erro)) {
            funcoes::Erro(erro);
            return false;
        }
        // the session now belongs to qvr-backup, which checks it once this program has closed
        if (uc && !p.sessao.isEmpty()) uc->EntregarSessaoBanco();
        // qvr-backup waits for this program's end even when a window keeps it open: a second press
        // would start a second one
        reativa.b = nullptr;
        incluir->setToolTip(QStringLiteral("A restauração já foi iniciada: ela começa quando o sistema for fechado"));
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
        return false;
    }
    // Outside the try block and last, since closing the program may also close this window.
    if (fecharPrograma) fecharPrograma();
    return true;
}

// Escape closes this window without looking at the state of a button, unlike the backup window.
void TFrmRestauraBkp::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(e);
}

}  // namespace exchange
