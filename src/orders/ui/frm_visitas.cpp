/*
 * Runs two windows over customer visits: a form that creates, changes, deletes and prints one
 * visit, and a lookup dialog that lists visits by filter and hands the chosen one back to the
 * form. The form moves through phases, and the phase decides which fields and buttons are enabled;
 * the key handlers call the same methods as the buttons, so those methods test the button's state
 * first. carregada_ holds the visit as last loaded or saved, and the screen's fields are laid over
 * it before a save. The dialog is built at the first lookup, then reused, and reports its choice
 * through aoEscolher, which leads to Carregar.
 */
#include "orders/ui/frm_visitas.h"

#include "orders/ui/grade_rascunho.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/janela_mdi.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

using servico::FaseFicha;
using servico::Visita;

// A date edit that may be left empty: its first day shows blank and counts as no date.
QDateEdit* dataVazia(QWidget* pai, const QString& nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumDate(QDate(2000, 1, 1));
    // A single space, because Qt takes an empty special text as no special text and would show
    // 01/01/2000 instead of a blank.
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(d->minimumDate());
    return d;
}

// The way back from dataVazia: 01/01/2000 on the edit gives a null QDate, 02/01/2000 gives itself.
// Read these edits through here, or a blank one would pass for a real day.
QDate dataDe(const QDateEdit* d) { return d->date() == d->minimumDate() ? QDate() : d->date(); }

// Digits alone and at most nine of them, so the largest code, 999999999, fits an int and toInt()
// cannot overflow. An empty field converts to 0, which the form treats as no code.
QLineEdit* codigo(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(9);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

}  // namespace

// agora gives the clock for new visits and may be left empty; NovaVisita then uses the system's
// time.
FrmCadastroVisitaCliente::FrmCadastroVisitaCliente(QSqlDatabase db, std::function<QDateTime()> agora, QWidget* parent)
    : QWidget(parent), db_(db), agora_(std::move(agora))
{
    setObjectName(QStringLiteral("frmCadastrarVisitaCliente"));
    setWindowTitle(QStringLiteral("Visita de Cliente"));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cxNumeroVisita = new QLineEdit(this);
    cxNumeroVisita->setObjectName(QStringLiteral("cxNumeroVisita"));
    // Read-only because this text tells a new visit from a change: blank reads as 0 and means new.
    cxNumeroVisita->setReadOnly(true);
    cxData = dataVazia(this, QStringLiteral("cxData"));
    cxHora = new QTimeEdit(this);
    cxHora->setObjectName(QStringLiteral("cxHora"));
    cxHora->setDisplayFormat(QStringLiteral("HH:mm"));
    form->addRow(QStringLiteral("Número Visita"), cxNumeroVisita);
    form->addRow(QStringLiteral("Data da Chamada"), cxData);
    form->addRow(QStringLiteral("Hora da Chamada"), cxHora);
    // Builds one row of code, search button and name. The pointers come in by reference, so the
    // members themselves are set; the later connects and setFase need them filled.
    const auto linhaCodigo = [&](QLineEdit*& cod, QPushButton*& botao, QLineEdit*& nome, const QString& nc, const QString& nn,
                                 const QString& rotulo) {
        auto* h = new QHBoxLayout;
        cod = codigo(this, nc);
        botao = new QPushButton(QStringLiteral("..."), this);
        botao->setObjectName(nc + QStringLiteral("Pesquisa"));
        botao->setFixedWidth(30);
        nome = new QLineEdit(this);
        nome->setObjectName(nn);
        nome->setMaxLength(100);
        h->addWidget(cod);
        h->addWidget(botao);
        h->addWidget(nome, 1);
        form->addRow(rotulo, h);
    };
    linhaCodigo(cxCodigoCliente, btnCliente, cxCliente, QStringLiteral("cxCodigoCliente"), QStringLiteral("cxCliente"),
                QStringLiteral("Cliente (código e nome)"));
    linhaCodigo(cxCodigoVendedor, btnVendedor, cxVendedor, QStringLiteral("cxCodigoVendedor"), QStringLiteral("cxVendedor"),
                QStringLiteral("Funcionário Responsável Pelo Atendimento"));
    auto* opcoes = new QGroupBox(QStringLiteral("LANÇADO"), this);
    opcoes->setObjectName(QStringLiteral("opcoes"));
    auto* ho = new QHBoxLayout(opcoes);
    // Both buttons share the group box as parent, which is what makes them exclude each other.
    lancadoSim = new QRadioButton(QStringLiteral("SIM"), opcoes);
    lancadoNao = new QRadioButton(QStringLiteral("NÃO"), opcoes);
    lancadoSim->setChecked(true);
    ho->addWidget(lancadoSim);
    ho->addWidget(lancadoNao);
    form->addRow(opcoes);
    v->addLayout(form);
    auto* barra = new QHBoxLayout;
    const auto botao = [&](const QString& t, const QString& nome) {
        auto* b = new QPushButton(t, this);
        b->setObjectName(nome);
        barra->addWidget(b);
        return b;
    };
    btnNovaVisita = botao(QStringLiteral("[F2] Nova Visita"), QStringLiteral("btnNovaVisita"));
    btnGravar = botao(QStringLiteral("[F5] Gravar"), QStringLiteral("btnGravar"));
    btnAlterar = botao(QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"));
    btnExcluir = botao(QStringLiteral("Excluir"), QStringLiteral("btnExcluir"));
    btnPesquisar = botao(QStringLiteral("[F3] Pesquisar"), QStringLiteral("btnPesquisar"));
    btnImprimir = botao(QStringLiteral("[F6] Imprimir"), QStringLiteral("btnimprimir"));
    v->addLayout(barra);
    v->addStretch();

    connect(btnNovaVisita, &QPushButton::clicked, this, &FrmCadastroVisitaCliente::NovaVisita);
    connect(btnGravar, &QPushButton::clicked, this, [this] { Gravar(); });
    connect(btnAlterar, &QPushButton::clicked, this, &FrmCadastroVisitaCliente::Alterar);
    connect(btnExcluir, &QPushButton::clicked, this, &FrmCadastroVisitaCliente::Excluir);
    connect(btnPesquisar, &QPushButton::clicked, this, &FrmCadastroVisitaCliente::Pesquisar);
    connect(btnImprimir, &QPushButton::clicked, this, &FrmCadastroVisitaCliente::Imprimir);
    connect(cxCodigoCliente, &QLineEdit::editingFinished, this, &FrmCadastroVisitaCliente::conferirCliente);
    connect(cxCodigoVendedor, &QLineEdit::editingFinished, this, &FrmCadastroVisitaCliente::conferirVendedor);
    connect(btnCliente, &QPushButton::clicked, this, [this] {
        if (const auto c = PesquisarCliente(db_, this, false)) {
            // setText() does not emit editingFinished, so the check that fills in the name has to
            // be called by hand after a search.
            cxCodigoCliente->setText(*c);
            conferirCliente();
        }
    });
    connect(btnVendedor, &QPushButton::clicked, this, [this] {
        if (const auto c = PesquisarVendedor(db_, this)) {
            cxCodigoVendedor->setText(*c);
            conferirVendedor();
        }
    });
    // Just the number goes to the print, not the fields on screen. The member is public, so a
    // caller can put its own function here after construction.
    imprimir = [this](int numero) { return servico::ImprimirFichaVisita(db_, numero, platform::caixas()); };
    // Must come after every control is built, since setFase uses their pointers unchecked.
    setFase(FaseFicha::Ociosa);
    resize(760, 330);
}

// Single place where the phase changes, so fase_ and the enabled controls cannot drift apart. The
// new visit and search buttons are not touched here and stay usable in each phase.
void FrmCadastroVisitaCliente::setFase(FaseFicha f)
{
    fase_ = f;
    const servico::ControlesFicha c = servico::ControlesDaFicha(f);
    for (QWidget* w : std::initializer_list<QWidget*>{cxData, cxHora, cxCodigoCliente, cxCliente, cxCodigoVendedor, cxVendedor,
                                                      btnCliente, btnVendedor, lancadoSim, lancadoNao})
        w->setEnabled(c.dados);
    btnGravar->setEnabled(c.gravar);
    btnAlterar->setEnabled(c.alterar);
    btnExcluir->setEnabled(c.excluir);
    btnImprimir->setEnabled(c.imprimir);
}

// Works from any phase and replaces what is on screen. incerta_ is left alone on purpose: it
// speaks of the connection, not of the visit, so the next save must still see it.
void FrmCadastroVisitaCliente::NovaVisita()
{
    const QDateTime agora = agora_ ? agora_() : QDateTime::currentDateTime();
    // Also drops the number reserved for the previous visit; kept, the new visit would be saved
    // under it.
    carregada_ = Visita{};
    cxNumeroVisita->clear();
    cxData->setDate(agora.date());
    cxHora->setTime(agora.time());
    for (QLineEdit* e : {cxCodigoCliente, cxCliente, cxCodigoVendedor, cxVendedor}) e->clear();
    lancadoSim->setChecked(true);
    setFase(FaseFicha::Nova);
    cxCodigoCliente->setFocus();
}

// Runs when the code is finished and after a search. A found customer's name replaces whatever
// stood in the name field; an unknown code just raises the alert, with code and name left as
// typed. An empty code is accepted silently.
void FrmCadastroVisitaCliente::conferirCliente()
{
    const QString t = cxCodigoCliente->text().trimmed();
    if (t.isEmpty()) return;
    if (const auto c = servico::VisitaDoCliente(db_, t.toInt())) cxCliente->setText(c->nomeCliente.trimmed());
    else funcoes::Alerta(QStringLiteral("Cliente de código %1 não encontrado: informe um cliente cadastrado.").arg(t));
}

// Same rule as for the customer: a found seller overwrites the name, an unknown one is only
// announced.
void FrmCadastroVisitaCliente::conferirVendedor()
{
    const QString t = cxCodigoVendedor->text().trimmed();
    if (t.isEmpty()) return;
    if (const auto n = servico::NomeVendedor(db_, t.toInt())) cxVendedor->setText(n->trimmed());
    else funcoes::Alerta(QStringLiteral("Vendedor de código %1 não encontrado: informe um vendedor cadastrado.").arg(t));
}

Visita FrmCadastroVisitaCliente::visita() const
{
    // Starting from the loaded visit keeps the values that have no control on screen, such as
    // ultimaCompra and reservado; a blank Visita here would lose them on each change.
    Visita v = carregada_;
    v.numero = cxNumeroVisita->text().toInt();
    v.codigoCliente = cxCodigoCliente->text().toInt();
    v.nomeCliente = cxCliente->text().trimmed();
    v.codigoVendedor = cxCodigoVendedor->text().toInt();
    v.nomeVendedor = cxVendedor->text().trimmed();
    v.dataChamada = dataDe(cxData);
    v.horaChamada = cxHora->time();
    // Read from the "NÃO" button, so the visit counts as launched unless that one is checked.
    v.lancado = !lancadoNao->isChecked();
    return v;
}

// Returns true only when the visit was written. On every false the phase stays as it was, so the
// typed data can be corrected and saved again.
bool FrmCadastroVisitaCliente::Gravar()
{
    // F5 arrives here without passing through the button, so its disabled state has to be tested.
    if (!btnGravar->isEnabled()) return false;
    Visita v = visita();
    // A blank number field gives 0 and a new visit; "57" gives a change to visit 57. Fixed before
    // the save because v.numero is filled in afterwards.
    const bool nova = v.numero == 0;
    int numero = 0;
    try {
        // a save whose outcome was not known left the connection closed: made again first, and the
        // visit is then looked for by the number it took (saved again, it would stand twice)
        if (incerta_) funcoes::ConexaoDeVolta(db_);
        // Checked again at saving, since the alert raised on leaving the field does not stop
        // anyone from going on. It stands inside the try so a database failure here is reported
        // like one in the write.
        if (v.codigoCliente > 0 && !servico::VisitaDoCliente(db_, v.codigoCliente)) {
            funcoes::Alerta(
                QStringLiteral("Cliente de código %1 não encontrado: informe um cliente cadastrado.").arg(v.codigoCliente));
            cxCodigoCliente->setFocus();
            return false;
        }
        // the last purchase up to the visit's day, as the customer stands when the visit is written
        if (v.codigoCliente > 0 && v.dataChamada.isValid())
            if (const auto c = servico::VisitaDoCliente(db_, v.codigoCliente, v.dataChamada)) v.ultimaCompra = c->ultimaCompra;
        // Stored in carregada_ and not just in v: v is gone after a failure, while the next
        // attempt builds its visit from carregada_ and so reuses the same number. A change needs
        // none, as it already has its own.
        if (nova && v.codigoCliente > 0 && !carregada_.reservado) carregada_.reservado = servico::NumeroNovaVisita(db_);
        v.reservado = carregada_.reservado;
        numero = servico::GravarVisita(db_, v, platform::caixas());
    } catch (const std::exception& e) {
        // Once set, it stays set through later failures of any kind. If the first save ends
        // unknown and the second fails while reconnecting, the third still reconnects first; only
        // an attempt that throws nothing clears it.
        incerta_ = incerta_ || funcoes::DesfechoIncerto(e);
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a visita era gravada"), QStringLiteral("ela foi gravada"),
             QStringLiteral("a consulta de visitas do cliente"), QStringLiteral("gravar de novo"),
             QStringLiteral("Os dados digitados continuam na tela.")}));
        return false;
    }
    incerta_ = false;
    // Zero means nothing was written. Focus goes to the customer code when that is missing,
    // otherwise to the date. The casts give both branches one type, which the conditional operator
    // requires.
    if (numero == 0) {
        (v.codigoCliente <= 0 ? static_cast<QWidget*>(cxCodigoCliente) : static_cast<QWidget*>(cxData))->setFocus();
        return false;
    }
    v.numero = numero;
    // The saved visit becomes the base for the next change, including the last purchase worked out
    // above.
    carregada_ = v;
    cxNumeroVisita->setText(QString::number(numero));
    setFase(FaseFicha::Gravada);
    // Only a new visit prints by itself; a changed one waits for F6. The print's result does not
    // alter the return value, as the visit is already stored.
    if (nova && imprimir) imprimir(numero);
    return true;
}

// Opens the fields and nothing more; the visit is written when Gravar runs, which sees the number
// still on screen and so treats it as a change.
void FrmCadastroVisitaCliente::Alterar()
{
    if (!btnAlterar->isEnabled()) return;
    setFase(FaseFicha::Alterando);
    cxData->setFocus();
}

// Three outcomes: deleted here, which shows the notice and clears the form; not deleted and still
// readable, which leaves the form untouched; not deleted but no longer found, which clears it
// without the notice.
void FrmCadastroVisitaCliente::Excluir()
{
    if (!btnExcluir->isEnabled()) return;
    const int numero = cxNumeroVisita->text().toInt();
    const bool excluida = servico::ExcluirVisita(db_, numero, platform::caixas());
    // a visit deleted at another station (told by the deletion) leaves the form as a deleted one does
    if (!excluida && servico::LerVisita(db_, numero)) return;
    if (excluida) funcoes::Aviso(QStringLiteral("Visita excluída!"));
    carregada_ = Visita{};
    for (QLineEdit* e : {cxNumeroVisita, cxCodigoCliente, cxCliente, cxCodigoVendedor, cxVendedor}) e->clear();
    // The minimum date is the blank one. The time and the launched state are not reset here;
    // NovaVisita and Carregar both set them.
    cxData->setDate(cxData->minimumDate());
    setFase(FaseFicha::Ociosa);
}

void FrmCadastroVisitaCliente::Pesquisar()
{
    if (!consulta_) {
        // Child of this form, so Qt frees it together with the form that the callback below
        // captures.
        consulta_ = new FrmConsultaFichaVisita(db_, this);
        consulta_->aoEscolher = [this](const Visita& v) { Carregar(v); };
    }
    consulta_->Limpar();
    // shown again (also when left open behind this form): in front, what is typed next its own
    funcoes::TrazerAFrente(consulta_);
}

void FrmCadastroVisitaCliente::Imprimir()
{
    if (!btnImprimir->isEnabled()) return;
    const int numero = cxNumeroVisita->text().toInt();
    if (numero <= 0) {
        funcoes::Alerta(QStringLiteral("Selecione uma visita para imprimir."));
        return;
    }
    if (imprimir) imprimir(numero);
}

// Puts a stored visit on screen so that visita() reads the same values back: a code of 0 shows as
// blank and converts to 0 again, and a missing date becomes the minimum date, which dataDe turns
// back into null.
void FrmCadastroVisitaCliente::Carregar(const Visita& v)
{
    carregada_ = v;
    cxNumeroVisita->setText(QString::number(v.numero));
    cxCodigoCliente->setText(v.codigoCliente > 0 ? QString::number(v.codigoCliente) : QString());
    cxCliente->setText(v.nomeCliente);
    cxCodigoVendedor->setText(v.codigoVendedor > 0 ? QString::number(v.codigoVendedor) : QString());
    cxVendedor->setText(v.nomeVendedor);
    cxData->setDate(v.dataChamada.isValid() ? v.dataChamada : cxData->minimumDate());
    cxHora->setTime(v.horaChamada);
    // the state is the visit's own, so a change does not flip it unseen
    (v.lancado ? lancadoSim : lancadoNao)->setChecked(true);
    setFase(FaseFicha::Carregada);
}

// Sees the keys that the focused field did not consume. Alt+A must come with Alt alone, while the
// function keys are served whatever modifiers are held.
void FrmCadastroVisitaCliente::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_A) {
        Alterar();
        return;
    }
    switch (e->key()) {
    case Qt::Key_F2: NovaVisita(); return;
    case Qt::Key_F3: Pesquisar(); return;
    case Qt::Key_F5: Gravar(); return;
    case Qt::Key_F6: Imprimir(); return;
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}

FrmConsultaFichaVisita::FrmConsultaFichaVisita(QSqlDatabase db, QWidget* parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmFichadeVisitas"));
    setWindowTitle(QStringLiteral("Consultar Ficha de Visitas"));
    auto* v = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    cxDe = dataVazia(this, QStringLiteral("cxDe"));
    cxAte = dataVazia(this, QStringLiteral("cxAte"));
    cxCliente = new QLineEdit(this);
    cxCliente->setObjectName(QStringLiteral("cxCliente"));
    cxFuncionario = new QLineEdit(this);
    cxFuncionario->setObjectName(QStringLiteral("cxFuncionario"));
    const auto rotulo = [&](const QString& t, QWidget* w) {
        filtros->addWidget(new QLabel(t, this));
        filtros->addWidget(w);
    };
    rotulo(QStringLiteral("DE"), cxDe);
    rotulo(QStringLiteral("ATE"), cxAte);
    rotulo(QStringLiteral("CLIENTE"), cxCliente);
    rotulo(QStringLiteral("VENDEDOR"), cxFuncionario);
    auto* status = new QGroupBox(QStringLiteral("LANÇADO"), this);
    status->setObjectName(QStringLiteral("status"));
    auto* hs = new QHBoxLayout(status);
    statusSim = new QRadioButton(QStringLiteral("SIM"), status);
    statusNao = new QRadioButton(QStringLiteral("NÃO"), status);
    statusTodos = new QRadioButton(QStringLiteral("TODOS"), status);
    for (QRadioButton* r : {statusSim, statusNao, statusTodos}) hs->addWidget(r);
    filtros->addWidget(status);
    v->addLayout(filtros);
    grade = new QTableWidget(0, 7, this);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setHorizontalHeaderLabels({QStringLiteral("NÚMERO"), QStringLiteral("CLIENTE"), QStringLiteral("VENDEDOR"),
                                      QStringLiteral("ULTIMA COMPRA"), QStringLiteral("DATA DA CHAMADA"),
                                      QStringLiteral("HORA DA CHAMADA"), QStringLiteral("LANÇADO")});
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c : {0, 3, 4, 5, 6}) grade->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    v->addWidget(grade, 1);
    // textEdited fires for typing but not for setText(), so the handler does not call itself.
    // setText() sends the cursor to the end, hence the restore: "r" typed after "MA" in "MAIA"
    // leaves it at 3, not at 5.
    const auto maiusculas = [](QLineEdit* e) {
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int p = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(p);
        });
    };
    maiusculas(cxCliente);
    maiusculas(cxFuncionario);
    // Connected after the edits got their blank dates, so building the window runs no query.
    connect(cxDe, &QDateEdit::dateChanged, this, &FrmConsultaFichaVisita::Filtrar);
    connect(cxAte, &QDateEdit::dateChanged, this, &FrmConsultaFichaVisita::Filtrar);
    connect(cxCliente, &QLineEdit::textChanged, this, &FrmConsultaFichaVisita::Filtrar);
    connect(cxFuncionario, &QLineEdit::textChanged, this, &FrmConsultaFichaVisita::Filtrar);
    // Switching from one button to another toggles both, so Filtrar runs twice; the last run reads
    // the final state.
    for (QRadioButton* r : {statusSim, statusNao, statusTodos}) connect(r, &QRadioButton::toggled, this, &FrmConsultaFichaVisita::Filtrar);
    connect(grade, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { Escolher(linha); });
    resize(1000, 520);
}

// Empties the rows and the vector together, since Escolher matches them by index. The filters keep
// their values, and the list fills again at the next change to one of them.
void FrmConsultaFichaVisita::Limpar()
{
    visitas_.clear();
    grade->setRowCount(0);
}

// Reruns the whole query at each change of a filter. A period such as 10/05 to 01/05 raises the
// alert and empties the list, so no rows from an earlier filter remain beside it.
void FrmConsultaFichaVisita::Filtrar()
{
    const QDate de = dataDe(cxDe), ate = dataDe(cxAte);
    if (de.isValid() && ate.isValid() && de > ate) {
        funcoes::Alerta(QStringLiteral("Informe o período corretamente: a data inicial (DE) não pode ser depois da final (ATE)."));
        Limpar();
        return;
    }
    servico::FiltroVisitas f;
    f.de = de;
    f.ate = ate;
    f.nomeCliente = cxCliente->text();
    f.nomeVendedor = cxFuncionario->text();
    if (statusSim->isChecked()) f.lancado = true;
    else if (statusNao->isChecked()) f.lancado = false;
    const bool algum = de.isValid() || ate.isValid() || !f.nomeCliente.trimmed().isEmpty() || !f.nomeVendedor.trimmed().isEmpty() ||
                       statusSim->isChecked() || statusNao->isChecked() || statusTodos->isChecked();
    visitas_ = algum ? servico::ListarVisitas(db_, f) : std::vector<Visita>{};
    grade->setRowCount(int(visitas_.size()));
    for (int i = 0; i < int(visitas_.size()); ++i) {
        const Visita& x = visitas_[size_t(i)];
        // Same order as the seven column titles. A null date or time turns into empty text, so its
        // cell is blank.
        const QStringList t{QString::number(x.numero), x.nomeCliente, x.nomeVendedor,
                            x.ultimaCompra.toString(QStringLiteral("dd/MM/yyyy")), x.dataChamada.toString(QStringLiteral("dd/MM/yyyy")),
                            x.horaChamada.toString(QStringLiteral("HH:mm")), x.lancado ? QStringLiteral("S") : QStringLiteral("N")};
        // The table owns its items and deletes the one it replaces. Row i must stay visitas_[i];
        // letting the grid sort its rows would make Escolher return another visit.
        for (int c = 0; c < t.size(); ++c) grade->setItem(i, c, new QTableWidgetItem(t[c]));
    }
    // Also makes the first row current, so Enter in the grid has a row to choose at once.
    if (!visitas_.empty()) grade->selectRow(0);
}

// Rows out of range are ignored, which covers Enter on an empty grid, where currentRow() is -1.
void FrmConsultaFichaVisita::Escolher(int linha)
{
    if (linha < 0 || linha >= int(visitas_.size())) return;
    // A copy, so the callback still has a valid visit if it leads to Limpar or Filtrar, which
    // change the vector.
    const Visita v = visitas_[size_t(linha)];
    if (aoEscolher) aoEscolher(v);
    close();
}

void FrmConsultaFichaVisita::keyPressEvent(QKeyEvent* e)
{
    // Enter chooses only while the grid has the focus; pressed in a filter field it goes to
    // QDialog, as does Esc, which closes the window.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && grade->hasFocus()) {
        Escolher(grade->currentRow());
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace orders::ui
