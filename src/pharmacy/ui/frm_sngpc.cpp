/*
 * Runs three windows: one sends a period's movement, one sends the open inventory, and one lists
 * the transmissions so that they can be consulted, sent again or marked as accepted. An action
 * that needs the service asks the context's factory for a new client, calls the sngpc function,
 * and shows the result's log lines in a read-only pane. Refusals and exceptions raised by these
 * actions end as message boxes. In the monitor the first cell of a row carries the pk, and the
 * actions work on the current row through it.
 */
#include "pharmacy/ui/frm_sngpc.h"

#include "pharmacy/sngpc/cliente_sngpc.h"
#include "pharmacy/sngpc/monitor_sngpc.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/modal.h"

#include <QBrush>
#include <QColor>
#include <QDateEdit>
#include <QDialog>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace farmacia::ui {

using sngpc::ResultadoEnvio;

// Returns a factory and not a client: the environment is read from the database at each call, so a
// changed setting counts from the next action on, without reopening the window.
FabricaClienteSNGPC ClienteSNGPCDaEstacao()
{
    return [](QSqlDatabase db, const sngpc::DestinoEnvio& d) {
        return std::make_unique<sngpc::ClienteSNGPC>(sngpc::EnderecoDoAmbiente(sngpc::AmbienteSNGPC(db, d)));
    };
}

namespace {

// A date that is not set, such as the validation of a transmission still waiting, gives a blank
// text.
QString dataLog(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QPlainTextEdit* painelRegistro()
{
    auto* p = new QPlainTextEdit;
    p->setReadOnly(true);
    return p;
}

// Lines are appended, so a second attempt in the same window is logged below the first. Reenviar
// clears the pane itself before it starts.
void mostrarRegistro(QPlainTextEdit* painel, const ResultadoEnvio& r)
{
    for (const QString& l : r.registro) painel->appendPlainText(l);
}

// Esc closes the window.
void escFecha(QWidget* w)
{
    // The shortcut belongs to the widget and works while the focus is on it or on one of its
    // children. With Qt's default window context, two of these widgets inside one top-level window
    // would make Esc ambiguous and neither would close.
    auto* s = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, w, &QWidget::close);
}

// The client, or the connection message when the address is not configured.
std::unique_ptr<sngpc::ClienteSNGPC> clienteOuAviso(const ContextoSNGPC& c)
{
    // A null result means the user has already seen the message, so the callers return without
    // another one.
    try {
        return c.cliente(c.db, c.destino);
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
        return nullptr;
    }
}

}  // namespace

TFrmGeraSngpc::TFrmGeraSngpc(ContextoSNGPC contexto, QWidget* parent) : QWidget(parent), c_(std::move(contexto))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Relatório"));
    auto* v = new QVBoxLayout(this);
    auto* periodo = new QHBoxLayout;
    de_ = new QDateEdit;
    ate_ = new QDateEdit;
    for (QDateEdit* d : {de_, ate_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    periodo->addWidget(new QLabel(QStringLiteral("De")));
    periodo->addWidget(de_);
    periodo->addWidget(new QLabel(QStringLiteral("Até")));
    periodo->addWidget(ate_);
    periodo->addStretch();
    v->addLayout(periodo);
    registro_ = painelRegistro();
    v->addWidget(registro_, 1);
    auto* botoes = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);
    // The window closes only after a sending that was taken. Otherwise it stays open with the log
    // and the period, ready for another attempt.
    connect(confirmar, &QPushButton::clicked, this, [this] {
        if (Confirmar()) close();
    });
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    escFecha(this);
    resize(560, 380);
    // The proposal reads the database. When it fails or has nothing to propose, the window still
    // opens and the date boxes keep QDateEdit's own default dates.
    try {
        if (const auto p = sngpc::ProporPeriodo(c_.db, c_.hoje())) {
            de_->setDate(p->de);
            ate_->setDate(p->ate);
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

bool TFrmGeraSngpc::Confirmar()
{
    auto cliente = clienteOuAviso(c_);
    if (!cliente) return false;
    try {
        // The destination is copied and given today's date at the click, so a window left open
        // past midnight sends with the current day. The context itself is not changed.
        sngpc::DestinoEnvio destino = c_.destino;
        destino.hoje = c_.hoje();
        // This notice does not stop anything: the sending goes on once it is dismissed.
        if (const QString aviso = sngpc::AvisoPrimeiroEnvio(c_.db, destino); !aviso.isEmpty()) funcoes::Aviso(aviso);
        const ResultadoEnvio r = sngpc::EnviarMovimento(c_.db, *cliente, destino, sngpc::Periodo{de_->date(), ate_->date()});
        mostrarRegistro(registro_, r);
        // The alert is only for a sending that was not taken. After a successful one the result's
        // notice is not shown and the log alone tells what happened.
        if (!r.enviado && !r.aviso.isEmpty()) funcoes::Alerta(r.aviso);
        return r.enviado;
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
        return false;
    }
}

// Lists the lines once, when the window opens. Confirmar does not send the table's content:
// ConfirmarInventario gets the database and works from there, so the grid is only for checking by
// eye.
TFrmGerainventario::TFrmGerainventario(ContextoSNGPC contexto, QWidget* parent) : QWidget(parent), c_(std::move(contexto))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Enviar SNGPC Inventário"));
    auto* v = new QVBoxLayout(this);
    // what will be sent: the open inventory's lines with stock
    linhas_ = new QTableWidget(0, 5);
    linhas_->setObjectName(QStringLiteral("linhasInventario"));
    linhas_->setHorizontalHeaderLabels({QStringLiteral("Nº Reg. Medicamento"), QStringLiteral("Descrição"), QStringLiteral("Lote"),
                                        QStringLiteral("Validade"), QStringLiteral("Quantidade")});
    linhas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    linhas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    linhas_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    try {
        for (const sngpc::LinhaInventario& l : sngpc::LinhasDoInventario(c_.db)) {
            const int r = linhas_->rowCount();
            linhas_->insertRow(r);
            // The order follows the header captions above, and the loop below places each text by
            // its position.
            const QStringList textos = {l.nrm, l.descricao, l.lote, dataLog(l.validade), l.quantidade.toStringBR(2)};
            for (int c = 0; c < textos.size(); ++c) linhas_->setItem(r, c, new QTableWidgetItem(textos[c]));
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    v->addWidget(linhas_, 2);
    registro_ = painelRegistro();
    v->addWidget(registro_, 1);
    auto* botoes = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);
    // The question is asked here and not in Confirmar, so code that calls Confirmar directly sends
    // without asking.
    connect(confirmar, &QPushButton::clicked, this, [this] {
        if (funcoes::Pergunta(QStringLiteral("Deseja realmente confirmar o inventário e encaminhar para a Anvisa?")))
            Confirmar();
    });
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    escFecha(this);
    resize(560, 380);
}

// Unlike the movement's window, this one stays open after a successful sending, with the log in
// view. The click handler ignores the result, which serves direct callers.
bool TFrmGerainventario::Confirmar()
{
    auto cliente = clienteOuAviso(c_);
    if (!cliente) return false;
    try {
        if (const QString aviso = sngpc::AvisoPrimeiroEnvio(c_.db, c_.destino); !aviso.isEmpty()) funcoes::Aviso(aviso);
        const ResultadoEnvio r = sngpc::ConfirmarInventario(c_.db, *cliente, c_.destino, c_.hoje());
        mostrarRegistro(registro_, r);
        if (!r.enviado && !r.aviso.isEmpty()) funcoes::Alerta(r.aviso);
        return r.enviado;
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
        return false;
    }
}

namespace {

// The grid's columns in display order. nColunas stands last and so equals their number, 7; it
// sizes the grid and bounds the loop in Carregar. A new column goes before it, and at the same
// position in the header captions and in Carregar's texts.
enum ColunaLog { cHash, cDe, cAte, cValidacao, cExecutada, cAceito, cProxima, nColunas };

// Anything other than S or N is shown as stored, so a transmission without an answer keeps a blank
// field.
QString simNaoLog(const QString& v)
{
    if (v == QLatin1String("S")) return QStringLiteral("Sim");
    if (v == QLatin1String("N")) return QStringLiteral("Não");
    return v;
}

// The detail of a row, read-only.
void detalheTransmissao(QSqlDatabase db, int pk, QWidget* pai)
{
    // The row is read again by its pk and not taken from the grid, so the dialog shows what the
    // database holds now. When the row no longer exists, no dialog opens.
    const std::vector<sngpc::LinhaTransmissao> v = sngpc::ListarTransmissoes(db, pk);
    if (v.empty()) return;
    const sngpc::LinhaTransmissao& t = v.front();
    // The dialog lives on the stack and owns its fields, which are freed when the modal call
    // returns. The row behind the reference t must outlive it, which the vector above ensures.
    QDialog d(pai);
    d.setWindowTitle(QStringLiteral("Status Transmissão SNGPC"));
    auto* f = new QFormLayout(&d);
    auto linha = [&](const QString& rotulo, const QString& valor) {
        auto* e = new QLineEdit(valor);
        e->setReadOnly(true);
        f->addRow(rotulo, e);
    };
    linha(QStringLiteral("HashIdentificação"), t.hash);
    linha(QStringLiteral("Data Inicial"), dataLog(t.de));
    linha(QStringLiteral("Data Fim"), dataLog(t.ate));
    linha(QStringLiteral("Data Envio"), t.envio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    linha(QStringLiteral("Data Validação"), dataLog(t.validacao));
    linha(QStringLiteral("Proxima Transmissão"), dataLog(t.proxima));
    linha(QStringLiteral("Validação Executada?"), simNaoLog(t.executada));
    linha(QStringLiteral("Aceito?"), simNaoLog(t.aceito));
    auto* m = new QPlainTextEdit(t.mensagem);
    m->setReadOnly(true);
    f->addRow(m);
    funcoes::ExecutarModal(d);
}

}  // namespace

TFrmStatusTransmissao::TFrmStatusTransmissao(ContextoSNGPC contexto, QWidget* parent)
    : QWidget(parent), c_(std::move(contexto))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Status Transmissão SNGPC"));
    auto* v = new QVBoxLayout(this);
    grade_ = new QTableWidget(0, nColunas);
    grade_->setHorizontalHeaderLabels({QStringLiteral("HashIdentificação"), QStringLiteral("Data Inicial"),
                                       QStringLiteral("Data Final"), QStringLiteral("Data Validação"),
                                       QStringLiteral("Validação Executa?"), QStringLiteral("Foi Aceito?"),
                                       QStringLiteral("Proxima Transmissão")});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->horizontalHeader()->setSectionResizeMode(cHash, QHeaderView::Stretch);
    v->addWidget(grade_, 1);
    registro_ = painelRegistro();
    // The pane and its button start hidden. Reenviar puts them in the grid's place, and Ocultar
    // brings the grid back.
    registro_->hide();
    ocultar_ = new QPushButton(QStringLiteral("Ocultar"));
    ocultar_->hide();
    v->addWidget(registro_, 1);
    v->addWidget(ocultar_, 0, Qt::AlignRight);
    auto* botoes = new QHBoxLayout;
    auto* reenviar = new QPushButton(QStringLiteral("Reenviar"));
    auto* consultar = new QPushButton(QStringLiteral("Consultar"));
    auto* aceitar = new QPushButton(QStringLiteral("Inventário aceito"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"));
    botoes->addWidget(reenviar);
    botoes->addWidget(consultar);
    botoes->addWidget(aceitar);
    botoes->addStretch();
    botoes->addWidget(fechar);
    v->addLayout(botoes);
    connect(reenviar, &QPushButton::clicked, this, &TFrmStatusTransmissao::Reenviar);
    connect(consultar, &QPushButton::clicked, this, &TFrmStatusTransmissao::Consultar);
    connect(aceitar, &QPushButton::clicked, this, &TFrmStatusTransmissao::AceitarInventario);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    connect(ocultar_, &QPushButton::clicked, this, [this] {
        registro_->hide();
        ocultar_->hide();
        grade_->show();
    });
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (pkAtual() > 0) detalheTransmissao(c_.db, pkAtual(), this);
    });
    escFecha(this);
    resize(760, 420);
    Carregar();
}

// Rebuilds the grid and leaves the cursor on the last row, so a caller that wants to stay on its
// row saves the row number first and sets it again afterwards. Exceptions go to the caller.
void TFrmStatusTransmissao::Carregar()
{
    grade_->setRowCount(0);
    QFont negrito = grade_->font();
    negrito.setBold(true);
    for (const sngpc::LinhaTransmissao& t : sngpc::ListarTransmissoes(c_.db)) {
        const int r = grade_->rowCount();
        grade_->insertRow(r);
        const QString aceito = t.aceito;
        const QStringList textos = {t.hash,           dataLog(t.de), dataLog(t.ate), dataLog(t.validacao), simNaoLog(t.executada),
                                    simNaoLog(aceito), dataLog(t.proxima)};
        for (int c = 0; c < nColunas; ++c) {
            auto* it = new QTableWidgetItem(textos[c]);
            // Only the first column carries the pk, and pkAtual reads it there whichever cell is
            // current.
            if (c == cHash) it->setData(Qt::UserRole, t.pk);
            // Rows are coloured only when an answer exists. The text is forced to black because
            // the pale backgrounds are fixed, and a dark theme's light text would be hard to read
            // on them.
            if (aceito == QLatin1String("S") || aceito == QLatin1String("N")) {
                it->setBackground(aceito == QLatin1String("S") ? QColor(192, 220, 192) : QColor(255, 202, 202));
                it->setForeground(Qt::black);
                it->setFont(negrito);
            }
            grade_->setItem(r, c, it);
        }
    }
    if (grade_->rowCount() > 0) grade_->setCurrentCell(grade_->rowCount() - 1, cHash);
}

// Returns 0 when there is no current row, which is why the actions go on only with a pk above
// zero.
int TFrmStatusTransmissao::pkAtual() const
{
    const QTableWidgetItem* it = grade_->currentRow() >= 0 ? grade_->item(grade_->currentRow(), cHash) : nullptr;
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

void TFrmStatusTransmissao::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event again each time a hidden window comes back. The flag keeps the
    // automatic consultation to the first one.
    if (mostrada_) return;
    mostrada_ = true;
    // The last row is consulted once the window is up.
    QTimer::singleShot(0, this, [this] {
        if (pkAtual() > 0) Consultar();
    });
}

// Asks the service about the current row and reloads the grid if something changed. Inventory
// rows, and rows that are gone from the database, get a message instead of a request.
void TFrmStatusTransmissao::Consultar()
{
    const int pk = pkAtual();
    if (pk <= 0) return;
    const int linha = grade_->currentRow();
    try {
        const std::vector<sngpc::LinhaTransmissao> linhas = sngpc::ListarTransmissoes(c_.db, pk);
        if (linhas.empty() || linhas.front().inventario) {
            funcoes::Alerta(sngpc::kMsgInventarioNoSite);
            return;
        }
        auto cliente = clienteOuAviso(c_);
        if (!cliente) return;
        // Counts the requests made, not the clicks: leaving early for an inventory row or a
        // missing client adds nothing. If the consultation at opening is number 1, it shows no
        // detail dialog; pressing Consultar then makes it 2, and a changed row opens its details.
        ++consultas_;
        const sngpc::ResultadoConsulta r = sngpc::Consultar(c_.db, *cliente, c_.destino, pk);
        if (!r.alterado) {
            funcoes::Alerta(r.aviso);
            return;
        }
        Carregar();
        // Carregar has moved the cursor to the last row, so the consulted one is made current
        // again.
        grade_->setCurrentCell(linha, cHash);
        if (consultas_ > 1) detalheTransmissao(c_.db, pk, this);
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
}

void TFrmStatusTransmissao::Reenviar()
{
    const int pk = pkAtual();
    if (pk <= 0) return;
    // The client is obtained before the grid is hidden, so a missing address leaves the list in
    // view and not an empty log.
    auto cliente = clienteOuAviso(c_);
    if (!cliente) return;
    grade_->hide();
    registro_->clear();
    registro_->show();
    ocultar_->show();
    try {
        const ResultadoEnvio r = sngpc::Reenviar(c_.db, *cliente, c_.destino, pk, c_.hoje());
        mostrarRegistro(registro_, r);
        // After a refusal the log stays on screen until Ocultar is pressed, and the grid behind it
        // is not reloaded.
        if (!r.enviado) {
            if (!r.aviso.isEmpty()) funcoes::Alerta(r.aviso);
            return;
        }
        // The grid is reloaded while still hidden. When Ocultar shows it again, the cursor is on
        // the last row, not on the row that was sent again.
        Carregar();
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
}

// Needs a current row, a yes to the question and a password. A cancelled prompt, or a context
// without a password callback, gives an empty password and ends the action silently.
void TFrmStatusTransmissao::AceitarInventario()
{
    const int pk = pkAtual();
    if (pk <= 0) return;
    const int linha = grade_->currentRow();
    if (!funcoes::Pergunta(QStringLiteral("Marcar o inventário desta transmissão como aceito pela Anvisa?"))) return;
    const QString senha = c_.senha ? c_.senha() : QString();
    if (senha.isEmpty()) return;
    try {
        sngpc::AceitarInventario(c_.db, c_.destino, pk, senha);
        Carregar();
        grade_->setCurrentCell(linha, cHash);
        // Reached only when neither the acceptance nor the reload threw; otherwise the catch shows
        // the error in place of this confirmation.
        funcoes::Aviso(QStringLiteral("Inventário confirmado."));
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
}

}  // namespace farmacia::ui
