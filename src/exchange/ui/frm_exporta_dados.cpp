/*
 * Runs an export from the local database to a central server and shows its progress while the work
 * blocks the interface thread. A run reads the store's CNPJ again, opens or reuses the remote
 * connection, hands the export a set of callbacks that update the labels and the bar, and then
 * acts on the outcome. The result is kept in the form, so a caller can read it after the click
 * returns. A committed export closes the form through timers, after an optional shutdown request;
 * other outcomes leave it open for another try.
 */
#include "exchange/ui/frm_exporta_dados.h"

#include "shell/mensagens.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUuid>

namespace exchange {

namespace {
// Lets labels, bar and elapsed time refresh during the export, which does not return to the event
// loop by itself. Timer1's ticks are delivered here too, so the clock advances when a callback
// calls this. Excluded user input stays queued rather than being lost.
void pintarExportacao() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
}  // namespace

TFrmExportaDados::TFrmExportaDados(QSqlDatabase local, ferramentas::ConfiguracaoCentral configuracao, QString cnpj,
                                   ComandoDesligar desligar, QWidget* parent)
    : QWidget(parent), local_(local), cfg_(std::move(configuracao)), cnpj_(std::move(cnpj)), desligar_(std::move(desligar))
{
    setObjectName(QStringLiteral("FrmExportaDados"));
    setWindowTitle(QStringLiteral("Exportação de Dados "));
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt registers connections by name for the whole program. A fresh identifier per form keeps
    // two forms from replacing or removing each other's connection.
    nomeConexao_ = QStringLiteral("qvr_exportacao_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    auto* g = new QGridLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Exportação de Dados"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 6);
    titulo->setFont(f);
    g->addWidget(titulo, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Endereço do Servidor")), 1, 0);
    Edit1 = new QLineEdit(cfg_.host);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    g->addWidget(Edit1, 1, 1, 1, 3);
    Label4 = new QLabel(QStringLiteral("Data"));
    data_exportacao = new QDateEdit(QDate::currentDate());
    data_exportacao->setObjectName(QStringLiteral("data_exportacao"));
    data_exportacao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data_exportacao->setCalendarPopup(true);
    Label6 = new QLabel(QStringLiteral("Data Final"));
    data_final = new QDateEdit(QDate::currentDate());
    data_final->setObjectName(QStringLiteral("data_final"));
    data_final->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data_final->setCalendarPopup(true);
    g->addWidget(Label4, 2, 0);
    g->addWidget(data_exportacao, 2, 1);
    g->addWidget(Label6, 2, 2);
    g->addWidget(data_final, 2, 3);
    Label2 = new QLabel(QStringLiteral("Exportando dados da Tabela"));
    lblTabela = new QLabel(QStringLiteral("produtos"));
    lblTabela->setStyleSheet(QStringLiteral("color: red"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(Label2);
    linha->addWidget(lblTabela);
    linha->addStretch();
    g->addLayout(linha, 3, 0, 1, 4);
    ProgressBar1 = new QProgressBar;
    g->addWidget(ProgressBar1, 4, 0, 1, 4);
    Button1 = new QPushButton(QStringLiteral("Exportar dados para Servidor Central"));
    g->addWidget(Button1, 5, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Tempo decorrido:")), 6, 0);
    lblTempo = new QLabel(QStringLiteral("00:00:00"));
    g->addWidget(lblTempo, 6, 1);
    CheckBox1 = new QCheckBox(QStringLiteral("Desligar o Computador ao Concluir?"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // A disabled box also matters later: the shutdown step tests isEnabled() as well as the tick.
    CheckBox1->setEnabled(desligar_.Configurado());
    if (!desligar_.Configurado()) CheckBox1->setToolTip(QStringLiteral("Nenhum comando de desligamento configurado (Backup/ComandoDesligar)."));
    g->addWidget(CheckBox1, 7, 0, 1, 4);
    CheckBox2 = new QCheckBox(QStringLiteral("Exportar Apenas dados do Caixa e Vendas?"));
    g->addWidget(CheckBox2, 8, 0, 1, 4);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // Matches the unticked CheckBox2, whose toggle shows the final date and renames the first
    // label.
    Label6->hide();
    data_final->hide();
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] {
        // Seconds since inicio_ are added to midnight to get a clock text: 3725 seconds gives
        // 01:02:05. The count starts again from 00:00:00 after 24 hours.
        lblTempo->setText(QTime(0, 0).addSecs(static_cast<int>(inicio_.secsTo(QDateTime::currentDateTime()))).toString(QStringLiteral("HH:mm:ss")));
    });
    resize(560, 300);
}

TFrmExportaDados::~TFrmExportaDados()
{
    // The connection exists only if a run got as far as creating it. The false argument fetches it
    // without opening it, and that temporary handle is gone before removeDatabase, which needs no
    // handle left in use.
    if (QSqlDatabase::contains(nomeConexao_)) {
        QSqlDatabase::database(nomeConexao_, false).close();
        QSqlDatabase::removeDatabase(nomeConexao_);
    }
}

void TFrmExportaDados::CheckBox2Click()
{
    const bool p = CheckBox2->isChecked();
    Label4->setText(p ? QStringLiteral("Data inicial") : QStringLiteral("Data"));
    Label6->setVisible(p);
    data_final->setVisible(p);
}

bool TFrmExportaDados::Button1Click()
{
    // Restores the button and stops the clock on every way out, including an exception. Stopping a
    // timer that was not started yet, as after a failed connection, does nothing.
    struct Restaura {
        TFrmExportaDados* f;
        ~Restaura()
        {
            f->Button1->setText(QStringLiteral("Exportar dados para Servidor Central"));
            f->Button1->setEnabled(true);
            f->Timer1->stop();
        }
    } restaura{this};
    Label2->setText(QStringLiteral("Conectando ao servidor..."));
    Button1->setText(QStringLiteral("Aguarde"));
    Button1->setEnabled(false);
    pintarExportacao();
    // Clears the previous run's outcome first, so Resultado() does not report an old commit if
    // this run ends early.
    resultado_ = ResultadoExportacao{};
    if (lerCnpj) {
        try {
            // A CNPJ read here replaces the stored one for later runs too, not just for this one.
            if (const QString lido = lerCnpj(); !lido.trimmed().isEmpty()) cnpj_ = lido;
        } catch (const std::exception&) {
            // the parameters unread: the CNPJ known so far stands
        }
    }
    QSqlDatabase remoto;
    try {
        // Works on a copy, so the host typed in the field does not alter the settings the form was
        // given.
        ferramentas::ConfiguracaoCentral c = cfg_;
        c.host = Edit1->text().trimmed();
        if (QSqlDatabase::contains(nomeConexao_)) {
            remoto = QSqlDatabase::database(nomeConexao_, false);
            // An open connection is reused while the host stays the same. With another host typed,
            // it is closed and the handle emptied before the name is removed, since Qt warns about
            // removing a connection still in use; the name is then free for the new server.
            if (remoto.hostName() != c.host) {
                remoto.close();
                remoto = QSqlDatabase();
                QSqlDatabase::removeDatabase(nomeConexao_);
            }
        }
        if (!remoto.isValid() || !remoto.isOpen()) remoto = ferramentas::AbrirConexaoCentral(c, nomeConexao_);
    } catch (const std::exception& e) {
        // the server, port and user tried and the server's reason, not a bare "could not connect"
        QString motivo = QString::fromUtf8(e.what()).section(u'\r', 1);
        resultado_.situacao = SituacaoExportacao::SemConexao;
        resultado_.mensagem = kMsgSemConexaoCentral + (motivo.isEmpty() ? QString() : u'\n' + motivo.replace(u'\r', u'\n'));
        Label2->setText(resultado_.mensagem);
        Label2->setWordWrap(true);
        lblTabela->clear();
        return false;
    }
    // Set before the timer starts, because its ticks subtract from it. The time spent connecting
    // is not counted.
    inicio_ = QDateTime::currentDateTime();
    Timer1->start();
    HostExportacao h;
    h.hoje = hoje();
    h.etapa = [this](const QString& a, const QString& b) {
        Label2->setText(a);
        lblTabela->setText(b);
        pintarExportacao();
    };
    h.progresso = [this](int feitos, int total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(feitos);
        pintarExportacao();
    };
    h.pergunta = [](const QString& p) { return funcoes::Pergunta(p); };
    // The final date counts only in the cash-and-sales mode; the daily export takes the first date
    // alone, whatever the hidden field holds.
    resultado_ = CheckBox2->isChecked()
                     ? ExportarCaixaVendas(local_, remoto, cnpj_, data_exportacao->date(), data_final->date(), h)
                     : ExportarDia(local_, remoto, cnpj_, data_exportacao->date(), h);
    // Told before the outcome is examined, so closed registers are listed even when the export did
    // not commit.
    if (!resultado_.caixasFechados.isEmpty())
        funcoes::Aviso(QStringLiteral("Caixas fechados:") + u'\r' + resultado_.caixasFechados.join(u'\r'));
    switch (resultado_.situacao) {
    case SituacaoExportacao::Exportado:
        Label2->setText(kMsgExportado);
        lblTabela->clear();
        // what was created and copied is told before the window goes
        if (!(CheckBox1->isChecked() && CheckBox1->isEnabled() && aoDesligar)) funcoes::Aviso(resultado_.mensagem);
        // The timers let this method return true before the form closes, so the caller gets its
        // answer first. Having the form as context cancels them if it is destroyed earlier. The
        // shutdown box is read again when the first one fires.
        QTimer::singleShot(200, this, [this] {
            if (CheckBox1->isChecked() && CheckBox1->isEnabled() && aoDesligar) {
                Label2->setText(QStringLiteral("O Computador está sendo Desligado...!"));
                aoDesligar(desligar_);
            }
            QTimer::singleShot(200, this, [this] { close(); });
        });
        return true;
    case SituacaoExportacao::SemConexao: Label2->setText(resultado_.mensagem); return false;
    default:
        funcoes::Alerta(resultado_.mensagem);
        // a lost connection is opened again by the next run
        if (resultado_.situacao == SituacaoExportacao::Falha) {
            remoto.close();
            remoto = QSqlDatabase();
            QSqlDatabase::removeDatabase(nomeConexao_);
        }
        return false;
    }
}

}  // namespace exchange
