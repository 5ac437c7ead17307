/*
 * Builds the common report form: a panel of filters, the confirm and cancel buttons and a status
 * bar. Filters are added row by row through linhaPainel_, the next free row of the panel.
 * Confirming checks the typed codes, then the period, then the report's own rules; after that it
 * runs the query and either exports a sheet or fills the report's parameters and executes it. An
 * application-wide event filter gives Esc and Enter their meaning inside the form.
 */
#include "reportform.h"

#include "planilha.h"

#include "shell/mensagens.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QVBoxLayout>

namespace relatorios {

namespace {

constexpr int kEntreLinhasPainel = 4;

// The boxes of choices and marks: their rows close together, a narrow border.
void compactarCaixa(QGridLayout& l)
{
    l.setContentsMargins(6, 4, 6, 4);
    l.setVerticalSpacing(2);
}

}  // namespace

// The button id is also the index into valores. With nothing checked the id is -1 and the result
// is an empty string.
QString GrupoOpcoes::valor() const
{
    const int i = grupo->checkedId();
    return i >= 0 && i < valores.size() ? valores[i] : QString();
}

// An index without a button leaves the choice as it was.
void GrupoOpcoes::selecionar(int indice)
{
    if (auto* b = grupo->button(indice)) b->setChecked(true);
}

// No value for an empty box, for letters or for a number beyond the range of int.
std::optional<int> FiltroCodigo::valor() const
{
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

ReportForm::ReportForm(const QString& caption, QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setWindowTitle(caption);
    auto* v = new QVBoxLayout(this);
    auto* caixa = new QGroupBox(this);
    painel_ = new QGridLayout(caixa);
    // a long panel of filters still fits the area a maximised main window leaves under its title
    // bar, menu and toolbar: rows close together
    painel_->setVerticalSpacing(kEntreLinhasPainel);
    v->addWidget(caixa);
    de = new CampoData(this);
    de->setObjectName(QStringLiteral("de"));
    ate = new CampoData(this);
    ate->setObjectName(QStringLiteral("ate"));
    auto* periodo = new QWidget(this);
    auto* hp = new QHBoxLayout(periodo);
    hp->setContentsMargins(0, 0, 0, 0);
    hp->addWidget(new QLabel(QStringLiteral("De"), periodo));
    hp->addWidget(de);
    hp->addWidget(new QLabel(QStringLiteral("Até"), periodo));
    hp->addWidget(ate);
    // The period takes row 0 across both columns, so the filters added later start at row 1.
    painel_->addWidget(periodo, linhaPainel_++, 0, 1, 2);
    botoes_ = new QHBoxLayout;
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("confirmar"));
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    botoes_->addStretch();
    botoes_->addWidget(confirmar);
    botoes_->addWidget(cancelar);
    v->addLayout(botoes_);
    status = new QStatusBar(this);
    v->addWidget(status);
    connect(confirmar, &QPushButton::clicked, this, &ReportForm::confirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &ReportForm::cancelarClick);
    // every key reaches the form first (Esc, Enter)
    qApp->installEventFilter(this);
    const QDate hoje = QDate::currentDate();
    de->setData(hoje);
    ate->setData(hoje);
}

ReportForm::~ReportForm()
{
    // Removed before the members are freed, as eventFilter walks codigos_.
    qApp->removeEventFilter(this);
    // a code edit losing the focus while the window closes must not look up a name on filters
    // already freed
    for (const auto& f : codigos_) f->codigo->disconnect(this);
}

void ReportForm::adicionarFiltro(const QString& rotulo, QWidget* w)
{
    painel_->addWidget(new QLabel(rotulo, this), linhaPainel_, 0);
    // The row advances here, after the label has used it, so label and field stay side by side.
    painel_->addWidget(w, linhaPainel_++, 1);
}

// The returned reference and the pointer held by the connections stay valid as more codes are
// added: the vector moves its unique_ptrs, not the filters they own.
FiltroCodigo& ReportForm::adicionarCodigo(const QString& rotulo, const ConfigPesquisa& cfg)
{
    auto f = std::make_unique<FiltroCodigo>();
    f->pesquisa = cfg;
    auto* linha = new QWidget(this);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    f->codigo = new CampoCodigo(linha);
    f->codigo->setObjectName(QStringLiteral("codigo"));
    f->nome = new QLineEdit(QStringLiteral("TODOS"), linha);
    f->nome->setObjectName(QStringLiteral("nome"));
    f->nome->setReadOnly(true);
    f->nome->setFocusPolicy(Qt::NoFocus);
    h->addWidget(f->codigo);
    h->addWidget(f->nome, 1);
    adicionarFiltro(rotulo, linha);
    FiltroCodigo* p = f.get();
    connect(f->codigo, &CampoCodigo::pesquisar, this, [this, p] { pesquisar(*p); });
    connect(f->codigo, &QLineEdit::editingFinished, this, [this, p] { buscarNome(*p); });
    f->codigo->installEventFilter(this);
    codigos_.push_back(std::move(f));
    return *codigos_.back();
}

GrupoOpcoes& ReportForm::adicionarOpcoes(const QString& titulo, const QList<QPair<QString, QString>>& itens, int padrao)
{
    auto g = std::make_unique<GrupoOpcoes>();
    g->titulo = titulo;
    auto* caixa = new QGroupBox(titulo, this);
    // at most four choices a row, so a long list wraps instead of widening the window past the screen
    constexpr int kPorLinha = 4;
    auto* h = new QGridLayout(caixa);
    compactarCaixa(*h);
    g->grupo = new QButtonGroup(caixa);
    int i = 0;
    for (const auto& [texto, letra] : itens) {
        auto* b = new QRadioButton(texto, caixa);
        // Fills the grid from the left: the sixth choice, i = 5, goes to row 1, column 1.
        h->addWidget(b, i / kPorLinha, i % kPorLinha);
        // The id must follow the order of valores, since valor() and selecionar() use it as an
        // index.
        g->grupo->addButton(b, i++);
        g->valores << letra;
    }
    g->selecionar(padrao);
    painel_->addWidget(caixa, linhaPainel_++, 0, 1, 2);
    opcoes_.push_back(std::move(g));
    return *opcoes_.back();
}

// Looks at the last row of the panel to decide whether the mark joins it. Dynamic properties tell
// rows made here from other widgets, so a different filter added in between starts a new row or
// box.
QCheckBox* ReportForm::adicionarMarca(const QString& texto, const QString& caixa)
{
    constexpr int kMarcasPorLinha = 3;
    if (caixa.isEmpty()) {
        // marks one after another share a row, up to three, so that a long panel still fits the screen
        auto* anterior = linhaPainel_ > 0 && painel_->itemAtPosition(linhaPainel_ - 1, 0)
                             ? painel_->itemAtPosition(linhaPainel_ - 1, 0)->widget()
                             : nullptr;
        // A fourth mark in sequence finds three in the row and opens a new one. The property is
        // tested before the layout, which a plain label in that place would not have.
        if (!anterior || !anterior->property("linhaMarcas").toBool() || anterior->layout()->count() >= kMarcasPorLinha) {
            anterior = new QWidget(this);
            anterior->setProperty("linhaMarcas", true);
            auto* h = new QHBoxLayout(anterior);
            h->setContentsMargins(0, 0, 0, 0);
            painel_->addWidget(anterior, linhaPainel_++, 0, 1, 2);
        }
        auto* c = new QCheckBox(texto, anterior);
        anterior->layout()->addWidget(c);
        return c;
    }
    // the box of the marks before it when it is the last row of the panel and has this caption
    auto* ultima = linhaPainel_ > 0 && painel_->itemAtPosition(linhaPainel_ - 1, 0)
                       ? qobject_cast<QGroupBox*>(painel_->itemAtPosition(linhaPainel_ - 1, 0)->widget())
                       : nullptr;
    // The property keeps marks out of a group of radio buttons that happens to have the same
    // caption.
    if (!ultima || ultima->title() != caixa || !ultima->property("caixaMarcas").toBool()) {
        ultima = new QGroupBox(caixa, this);
        ultima->setProperty("caixaMarcas", true);
        compactarCaixa(*new QGridLayout(ultima));
        painel_->addWidget(ultima, linhaPainel_++, 0, 1, 2);
    }
    // at most three marks a row in a box too
    auto* c = new QCheckBox(texto, ultima);
    auto* grade = static_cast<QGridLayout*>(ultima->layout());
    // Counted before the mark is added, so it is the new mark's position: with 4 already there it
    // goes to row 1, column 1.
    const int n = grade->count();
    grade->addWidget(c, n / kMarcasPorLinha, n % kMarcasPorLinha);
    return c;
}

QString ReportForm::pObs() const
{
    const QString d = de->text().trimmed(), a = ate->text().trimmed();
    return obsComDoisPontos ? QStringLiteral("Período De: ") + d + QStringLiteral("   Até: ") + a
                            : QStringLiteral("Período De ") + d + QStringLiteral(" Até ") + a;
}

// A date that is missing or invalid is bound as a null date. For reports with a period,
// confirmarClick has already refused that case.
void ReportForm::bindPeriodo(MontadorConsulta& m, const QString& nDe, const QString& nAte) const
{
    m.bind(nDe, de->data().value_or(QDate()));
    m.bind(nAte, ate->data().value_or(QDate()));
}

bool ReportForm::eventFilter(QObject* alvo, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(alvo);
    // The filter sees events of the whole application, so it must keep to this form. isAncestorOf
    // does not cross into another window, so Esc and Enter in an open drop-down list keep their
    // usual effect.
    const bool meu = w && (w == this || isAncestorOf(w));
    if (meu && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter never presses Confirmar: it moves to the next filter
            focusNextChild();
            return true;
        }
    }
    // The hint shows while a code has the focus and is cleared as it leaves; the event itself goes
    // on to the edit.
    if (meu && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        for (const auto& f : codigos_)
            if (alvo == f->codigo)
                status->showMessage(e->type() == QEvent::FocusIn ? f->dica : QString());
    }
    return QWidget::eventFilter(alvo, e);
}

void ReportForm::pesquisar(FiltroCodigo& f)
{
    const auto linha = pesquisaDados()->Execute(f.pesquisa);
    // No row chosen: code and name stay as they were.
    if (!linha) return;
    // Lives until the end of the function, so it also silences the editingFinished that the edit
    // emits when the focus moves to Confirmar; the name is already known from the chosen row and
    // needs no lookup.
    const QSignalBlocker b(f.codigo);
    f.codigo->setText(linha->value(f.pesquisa.chave).toString());
    f.nome->setText(linha->value(f.pesquisa.campoBusca).toString());
    confirmar->setFocus();
}

// Sets a code from the program as if it had been typed, name lookup included. The result tells
// whether the edit belongs to this form, not whether the code was found.
bool ReportForm::preencherCodigo(QLineEdit* campo, const QString& codigo)
{
    for (const auto& f : codigos_) {
        if (f->codigo != campo) continue;
        {
            const QSignalBlocker b(f->codigo);
            f->codigo->setText(codigo);
        }
        buscarNome(*f);
        return true;
    }
    return false;
}

// Returns false in a single case, a code that was looked up and not found; confirmarClick stops on
// it.
bool ReportForm::buscarNome(FiltroCodigo& f)
{
    // the code as a whole number (a barcode does not fit an int)
    const QString texto = f.codigo->text().trimmed();
    if (texto.isEmpty()) {
        f.nome->setText(f.nomeVazio);
        return true;
    }
    // the table and columns are the form's own, never typed text
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A filter whose names do not fit the pattern, an empty table name for instance, is not looked
    // up: the code stays and counts as accepted.
    if (!ident.match(f.pesquisa.tabela).hasMatch() || !ident.match(f.pesquisa.campoBusca).hasMatch()
        || !ident.match(f.pesquisa.chave).hasMatch())
        return true;
    const QVariant nome = NomeDoCodigo(db_, f.pesquisa.tabela, f.pesquisa.campoBusca, f.pesquisa.chave, texto.toLongLong());
    if (nome.isValid()) {
        f.nome->setText(nome.toString());
        return true;
    }
    {
        // Cleared before the alert: if the edit finishes again while the alert is open, the code
        // is empty and no second alert follows.
        const QSignalBlocker b(f.codigo);
        f.codigo->clear();
    }
    f.nome->setText(f.nomeVazio);
    funcoes::Alerta(f.mensagemNaoEncontrado);
    f.codigo->setFocus();
    return false;
}

// True means the export dealt with the request, which includes a cancelled file dialog and a
// failed write. False means that there are no rows for a sheet, and the caller goes on to the
// printed report.
bool ReportForm::exportarPlanilha()
{
    auto linhas = linhasPlanilha();
    if (!linhas) return false;
    QString arq = areaTrabalho()->salvarComo(QStringLiteral("Relatório"), windowTitle() + QStringLiteral(".xlsx"),
                                             QStringLiteral("Planilha (*.xlsx)"));
    if (arq.isEmpty()) return true;
    // The test ignores case: "Vendas.XLSX" stays as typed, while "Vendas" becomes "Vendas.xlsx".
    if (!arq.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) arq += QStringLiteral(".xlsx");
    if (!escreverPlanilha(arq)) {
        funcoes::Erro(QStringLiteral("Não foi possível gravar a planilha ") + arq);
        return true;
    }
    areaTrabalho()->abrir(arq);
    return true;
}

// False both when there are no rows to offer and when the write fails.
bool ReportForm::escreverPlanilha(const QString& arquivo)
{
    auto linhas = linhasPlanilha();
    return linhas && exportarLinhas(*linhas, rotulosPlanilha(), arquivo);
}

void ReportForm::confirmarClick()
{
    // A code typed and not yet left (Confirmar by its letter) is checked first, as leaving it does:
    // checked as the next box took the focus, its refusal came over that box, and the report ran on
    // a code no row has
    for (const auto& f : codigos_)
        if (f->codigo->hasFocus() && !buscarNome(*f)) return;
    // Runs before the period is checked, while validar runs after it and can count on two valid
    // dates when the report has a period.
    if (!validarAntes()) return;
    if (temPeriodo()) {
        if (de->text().trimmed().isEmpty() || !de->data()) {
            funcoes::Alerta(mensagemPeriodo);
            de->setFocus();
            return;
        }
        if (ate->text().trimmed().isEmpty() || !ate->data()) {
            funcoes::Alerta(mensagemPeriodo);
            ate->setFocus();
            return;
        }
    }
    if (!validar()) return;
    const QString textoBotao = confirmar->text();
    if (aguardar) {
        confirmar->setEnabled(false);
        confirmar->setText(QStringLiteral("Aguarde..."));
    }
    // Declared after the button changes, so each way out from here on, an exception included,
    // gives the button back. With aguardar off it does nothing.
    struct Restaura {
        ReportForm* f;
        QString texto;
        bool ativo;
        ~Restaura()
        {
            if (!ativo) return;
            f->confirmar->setText(QStringLiteral("Confirmar"));
            f->confirmar->setEnabled(true);
        }
    } restaura{this, textoBotao, aguardar};
    // Without mostraErroAoGerar an exception passes on to the caller and no message is shown here.
    if (!mostraErroAoGerar) {
        executarRelatorio();
        return;
    }
    try {
        executarRelatorio();
    } catch (const std::exception& e) {
        funcoes::Erro(QStringLiteral("Ocorreu um erro no momento de gerar o relatório.\rErro: ") + QString::fromUtf8(e.what()));
    }
}

void ReportForm::executarRelatorio()
{
    // Calls depoisDoRelatorio on each way out, also when the query throws or there are no records.
    struct Depois {
        ReportForm* f;
        ~Depois() { f->depoisDoRelatorio(); }
    } depois{this};
    consultar();
    // Needs the result of consultar, hence the order. A report whose message is empty goes on and
    // is produced without rows.
    if (semRegistros() && !mensagemSemRegistros().isEmpty()) {
        funcoes::Alerta(mensagemSemRegistros());
        return;
    }
    // gerarNoExcel is null on forms without that mark. The export runs just when it is checked,
    // and a false result falls through to the printed report.
    if (gerarNoExcel && gerarNoExcel->isChecked() && exportarPlanilha()) return;
    auto r = relatorio();
    if (!r) return;
    // Declared before their values are set, so that the report's expressions can refer to the
    // three names.
    for (const char* p : {"pEmpresa", "pCabecalho", "pObs"}) r->declararParametro(QString::fromLatin1(p));
    r->setParametro(QStringLiteral("pEmpresa"), parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString());
    // A fixed title wins over the window caption, both in the printed header and in the report's
    // own title below.
    r->setParametro(QStringLiteral("pCabecalho"), tituloFixo.isEmpty() ? windowTitle() : tituloFixo);
    r->setParametro(QStringLiteral("pObs"), pObs());
    // Title and clock are filled in just when the report came without them, so a report that sets
    // its own keeps them.
    if (r->titulo.isEmpty()) r->titulo = tituloFixo.isEmpty() ? windowTitle() : tituloFixo;
    if (!r->relogio && relogio) r->relogio = relogio;
    // The result stays in the member after the run, so it can still be read once the message has
    // been shown.
    ultimoResultado = report::executar(*r, saida);
    if (!ultimoResultado.erro.isEmpty()) funcoes::Erro(ultimoResultado.erro);
}

}  // namespace relatorios
