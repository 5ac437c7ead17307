/*
 * Edits the sheets of a fuel movement book and prints the book of a period. listar reads the
 * period's sheets into folhas_, selecionar picks one by its index atual_, and mostrar puts it on
 * the screen through folhaNaTela; folhaDaTela goes the other way when a field is recalculated or a
 * sheet is saved. Three flags steer this: editando_ holds the list still while a sheet is open,
 * inserindo_ tells a new sheet from a changed one, and mostrando_ marks fills made by code. A save
 * must leave edit before it lists again, because listar does nothing during an edit.
 */
#include "frm_livro_lmc.h"

#include "reports/campos.h"
#include "reports/declaracao.h"

#include "platform/report/saida.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace relatorios_movimento {

namespace {

const QString kGrupoLMC = QStringLiteral("LivroLMC");
// The user cannot type into these even during an edit: edicao creates them read-only and estado
// keeps them so. They still sit in campos_, so a recalculation can fill them and a save sends them
// with the rest.
const QStringList kDerivadosLMC{QStringLiteral("estoque_abertura"), QStringLiteral("recebido_total"), QStringLiteral("recebido_volume_disponivel"),
                                QStringLiteral("conciliacao_total")};

// Unreadable text gives an empty optional, which listar takes as "not yet" and livro as a reason
// to refuse.
std::optional<QDate> lerDataLMC(const QLineEdit* e) { return relatorios::lerData(e->text()); }

// Turns a sheet value into the text its field shows: null becomes empty, a date dd/MM/yyyy, and a
// number gets the places of its column. Unless colunaInteiraLMC makes the column whole, 2.5 has
// three places in preco_vista and two in recebido_total.
QString textoLMC(const QString& coluna, const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // prices keep their three places (a sheet shown and saved again must not round them)
    const int casas = colunaInteiraLMC(coluna) ? 0 : (coluna.startsWith(QLatin1String("preco_")) ? 3 : 2);
    // A Decimal goes through text first, so that database values and typed text meet in the same
    // parse. Decimal 10 and the typed text 10 thus come out equal, which campoEditado needs for
    // its comparison.
    QString t = v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString(casas) : v.toString();
    bool ok = false;
    const Decimal d = Decimal::fromString(t, &ok);
    // Remarks and the product name skip the number format even when they look like numbers: a
    // remark of 15 stays 15 and gains no decimals. Text that does not parse is also returned
    // unchanged.
    if (ok && coluna != QLatin1String("observacoes") && coluna != QLatin1String("nome_produto") && !coluna.startsWith(QLatin1String("recebido_obs_")))
        return d.toStringBR(casas);
    return t;
}

}  // namespace

// hoje_ is read once, here, from the caller's clock or else from the system date. The first
// period, the date of a new sheet and the book all use that one value.
TFrmLivroLMC::TFrmLivroLMC(QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), db_(db), hoje_(hoje ? hoje() : QDate::currentDate())
{
    setObjectName(QStringLiteral("FrmLivroLMC"));
    setWindowTitle(QStringLiteral("LMC - Livro de movimentação de Combustiveis"));
    auto* v = new QVBoxLayout(this);
    abas = new QTabWidget(this);
    v->addWidget(abas);

    // "Cadastro": the buttons, the sheet's head and its five pages
    auto* cadastro = new QWidget(abas);
    auto* cv = new QVBoxLayout(cadastro);
    auto* botoes = new QHBoxLayout;
    // Takes the member pointer by reference because it fills it. The key is stored in teclas_ so
    // that keyPressEvent can press the same button, and one enabled state then rules both the
    // mouse and the keyboard.
    const auto botao = [&](QPushButton*& b, const char* texto, const char* nome, Qt::Key tecla, void (TFrmLivroLMC::*acao)()) {
        b = new QPushButton(QString::fromUtf8(texto), cadastro);
        b->setObjectName(QLatin1String(nome));
        botoes->addWidget(b);
        connect(b, &QPushButton::clicked, this, acao);
        teclas_.insert(int(tecla), b);
    };
    botao(incluir, " &Incluir - [F2] ", "btnIncluir", Qt::Key_F2, &TFrmLivroLMC::incluirClick);
    botao(excluir, "&Excluir - [F3] ", "btnExcluir", Qt::Key_F3, &TFrmLivroLMC::excluirClick);
    botao(alterar, "&Alterar - [F4]", "btnAlterar", Qt::Key_F4, &TFrmLivroLMC::alterarClick);
    botao(salvar, "&Salvar - [F7]", "btnSalvar", Qt::Key_F7, &TFrmLivroLMC::salvarClick);
    botao(abandonar, "[F8] - A&bandonar", "btnAbandonar", Qt::Key_F8, &TFrmLivroLMC::abandonarClick);
    botoes->addStretch();
    cv->addLayout(botoes);
    auto* cabeca = new QHBoxLayout;
    data = relatorios::editorData(cadastro, QStringLiteral("data_movimento"));
    produto = new QComboBox(cadastro);
    produto->setObjectName(QStringLiteral("codigo_produto"));
    produto->setMinimumWidth(320);
    precoVista = new QLineEdit(cadastro);
    precoPrazo = new QLineEdit(cadastro);
    // The prices stay out of campos_ and estado never unlocks them, so they change only when
    // folhaNaTela shows a saved sheet, a new one or a chosen product. folhaDaTela has to add them
    // by hand for the same reason.
    for (QLineEdit* p : {precoVista, precoPrazo}) {
        p->setReadOnly(true);
        p->setMaximumWidth(110);
    }
    for (const auto& [rotulo, w] : std::vector<std::pair<const char*, QWidget*>>{
             {"Data", data}, {"Produto", produto}, {"Preço à vista", precoVista}, {"Preço à prazo", precoPrazo}}) {
        cabeca->addWidget(new QLabel(QString::fromUtf8(rotulo), cadastro));
        cabeca->addWidget(w);
    }
    cabeca->addStretch();
    cv->addLayout(cabeca);
    paginas = new QTabWidget(cadastro);
    cv->addWidget(paginas, 1);
    // Makes the field of one column and files it in campos_ under the column's name, the key by
    // which sheets are shown and read back. A name that colunasLMC lacks would stay blank for a
    // saved sheet, since mostrar copies only those columns.
    const auto edicao = [this](QWidget* pai, const QString& coluna) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(coluna);
        // Free-text fields get Qt's widest maximum, which means no limit, while the others stop at
        // 120 pixels.
        e->setMaximumWidth(coluna == QLatin1String("observacoes") || coluna.startsWith(QLatin1String("recebido_obs_")) ? 16777215 : 120);
        if (coluna.startsWith(QLatin1String("recebido_obs_"))) e->setMaxLength(60);
        if (coluna == QLatin1String("observacoes")) e->setMaxLength(250);
        if (kDerivadosLMC.contains(coluna)) e->setReadOnly(true);
        campos_.insert(coluna, e);
        // textEdited fires for the user's typing only, not for setText, so filling the form does
        // not start a recalculation for each field.
        connect(e, &QLineEdit::textEdited, this, [this, coluna] { campoEditado(coluna); });
        return e;
    };
    // Returns the group box, as parent for the fields, together with its grid. The stretch below
    // the box keeps it at the top of the page.
    const auto pagina = [&](const char* titulo, const char* grupo) {
        auto* p = new QWidget(paginas);
        auto* pv = new QVBoxLayout(p);
        auto* g = new QGroupBox(QString::fromUtf8(grupo), p);
        pv->addWidget(g);
        pv->addStretch();
        paginas->addTab(p, QString::fromUtf8(titulo));
        return std::pair<QGroupBox*, QGridLayout*>(g, new QGridLayout(g));
    };
    {
        auto [g, l] = pagina("Abertura", "2] - Estoque de Abertura (Medição física no inicio do dia)");
        // The row number completes the column name: i = 2 gives abertura_tanque2 and
        // abertura_qtd_tanque2. Rows start at 1 and the total goes to row 7, below the sixth tank.
        for (int i = 1; i <= 6; ++i) {
            l->addWidget(new QLabel(QStringLiteral("Tq Nº"), g), i, 0);
            l->addWidget(edicao(g, QStringLiteral("abertura_tanque%1").arg(i)), i, 1);
            l->addWidget(edicao(g, QStringLiteral("abertura_qtd_tanque%1").arg(i)), i, 2);
        }
        l->addWidget(new QLabel(QStringLiteral("3.1 - Estoque de Abertura:"), g), 7, 1);
        l->addWidget(edicao(g, QStringLiteral("estoque_abertura")), 7, 2);
    }
    {
        auto [g, l] = pagina("Volume Recebido", "4] Vol. Recebido no dia (em litros)");
        const char* titulos[] = {"Nota Fiscal Nº", "Obs. da Nota Fiscal", "4.1] TQ. Descarga", "4.2] Volume Recebido"};
        for (int c = 0; c < 4; ++c) l->addWidget(new QLabel(QString::fromUtf8(titulos[c]), g), 0, c);
        for (int i = 1; i <= 4; ++i) {
            l->addWidget(edicao(g, QStringLiteral("recebido_nota_%1").arg(i)), i, 0);
            l->addWidget(edicao(g, QStringLiteral("recebido_obs_%1").arg(i)), i, 1);
            l->addWidget(edicao(g, QStringLiteral("recebido_tanque_descarga_%1").arg(i)), i, 2);
            l->addWidget(edicao(g, QStringLiteral("recebido_volume_%1").arg(i)), i, 3);
        }
        l->addWidget(new QLabel(QStringLiteral("Total Recebido"), g), 5, 2);
        l->addWidget(edicao(g, QStringLiteral("recebido_total")), 5, 3);
        l->addWidget(new QLabel(QStringLiteral("Volume Disponível"), g), 6, 2);
        l->addWidget(edicao(g, QStringLiteral("recebido_volume_disponivel")), 6, 3);
    }
    {
        auto [g, l] = pagina("Volume Vendido", "5] Volume Vendido m dia (Em Litros)");
        const std::vector<std::pair<const char*, const char*>> colunas{{"5.1 TQ", "vendido_tanque_"},           {"5.2 Bico", "vendido_bico_"},
                                                                       {"5.3 +Fechamento", "vendido_fechamento_"}, {"5.4 - Abertura", "vendido_abertura_"},
                                                                       {"5.5 - Aferições", "vendido_afericoes_"},  {"5.6  = Vendas no Bico", "vendido_vendas_bico_"}};
        for (int c = 0; c < int(colunas.size()); ++c) {
            l->addWidget(new QLabel(QString::fromUtf8(colunas[size_t(c)].first), g), 0, c);
            // Six columns of eight rows make 48 fields, named by prefix and row: the second
            // column's third row is vendido_bico_3.
            for (int i = 1; i <= 8; ++i) l->addWidget(edicao(g, QString::fromLatin1(colunas[size_t(c)].second) + QString::number(i)), i, c);
        }
    }
    {
        auto [g, l] = pagina("Fechamento", "Fechamento");
        const std::vector<std::pair<const char*, const char*>> fechamento{
            {"5.7] Vendas do Dia", "fechamento_vendas_dia"},       {"6] Estoque Escritural", "fechamento_estoque_escritural"},
            {"7] Estoque de Fechamento", "fechamento_estoque_fechamento"}, {"10] Valor das Vendas", "fechamento_valor_vendas"},
            {"10] Valor Acumulado", "fechamento_valor_acumulado"}, {"10] Perdas e Sobras", "fechamento_perdas_sobras"}};
        int linha = 0;
        for (const auto& [rotulo, coluna] : fechamento) {
            l->addWidget(new QLabel(QString::fromUtf8(rotulo), g), linha, 0);
            // linha advances only here, after the label has used it, so that label and field share
            // a row.
            l->addWidget(edicao(g, QString::fromLatin1(coluna)), linha++, 1);
        }
        // This heading spans the tank and reconciliation columns in row 0, so the six tanks start
        // at row 1, beside the figures on the left.
        l->addWidget(new QLabel(QStringLiteral("Conciliaçao dos Estoques"), g), 0, 2, 1, 2);
        for (int i = 1; i <= 6; ++i) {
            l->addWidget(edicao(g, QStringLiteral("fechamento_tanque%1").arg(i)), i, 2);
            l->addWidget(edicao(g, QStringLiteral("fechamento_conciliacao_tanque%1").arg(i)), i, 3);
        }
        l->addWidget(new QLabel(QStringLiteral("TOTAL"), g), 7, 2);
        l->addWidget(edicao(g, QStringLiteral("conciliacao_total")), 7, 3);
    }
    {
        auto [g, l] = pagina("Observacoes", "13] - Observações");
        l->addWidget(edicao(g, QStringLiteral("observacoes")), 0, 0);
    }
    abas->addTab(cadastro, QStringLiteral("Cadastro"));

    // "Lançamentos": the period, the book's two settings, the print and the list
    auto* lista = new QWidget(abas);
    auto* lv = new QVBoxLayout(lista);
    auto* filtros = new QHBoxLayout;
    de = relatorios::editorData(lista, QStringLiteral("de"));
    ate = relatorios::editorData(lista, QStringLiteral("ate"));
    distribuidora = new QLineEdit(platform::Settings::value(kGrupoLMC, QStringLiteral("Distribuidora")).toString(), lista);
    capacidade = new QLineEdit(platform::Settings::value(kGrupoLMC, QStringLiteral("Capacidade")).toString(), lista);
    distribuidora->setObjectName(QStringLiteral("distribuidora"));
    capacidade->setObjectName(QStringLiteral("capacidade"));
    imprimirLivro = new QPushButton(QStringLiteral("Imprimir Livro"), lista);
    imprimirLivro->setObjectName(QStringLiteral("btnImprimirLivro"));
    for (const auto& [rotulo, w] : std::vector<std::pair<const char*, QWidget*>>{{"De", de},
                                                                                 {"Até", ate},
                                                                                 {"Distribuidora com a qual opera", distribuidora},
                                                                                 {"Capacidade nominal ", capacidade}}) {
        filtros->addWidget(new QLabel(QString::fromUtf8(rotulo), lista));
        filtros->addWidget(w);
    }
    filtros->addWidget(imprimirLivro);
    lv->addLayout(filtros);
    grade = new QTableView(lista);
    grade->setModel(&lancamentos);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->addWidget(grade, 1);
    abas->addTab(lista, QStringLiteral("Lançamentos"));
    // Connected after the stored texts were loaded, so opening the window writes nothing back.
    // From then on each change goes straight to the settings, with no save button involved.
    connect(distribuidora, &QLineEdit::textChanged, this,
            [](const QString& t) { platform::Settings::setValue(kGrupoLMC, QStringLiteral("Distribuidora"), t); });
    connect(capacidade, &QLineEdit::textChanged, this, [](const QString& t) { platform::Settings::setValue(kGrupoLMC, QStringLiteral("Capacidade"), t); });
    connect(imprimirLivro, &QPushButton::clicked, this, &TFrmLivroLMC::imprimirClick);
    // An invalid index means the grid has no current row, and then the sheet on screen is left as
    // it is.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (!editando_ && i.isValid()) selecionar(i.row());
    });
    connect(produto, &QComboBox::activated, this, &TFrmLivroLMC::produtoEscolhido);

    // If the products cannot be read, the message is shown and the window still opens, with only
    // the blank entry to choose.
    try {
        produtos_ = produtosLMC(db_);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // The blank entry comes first and carries no code, so entry i of the box is produtos_[i - 1].
    // produtoEscolhido depends on this shift and on both keeping the same order.
    produto->addItem(QString());
    for (const ProdutoLMC& p : produtos_) produto->addItem(p.nome, p.codigo);
    // Both dates are set before their signals are connected. Otherwise each setText would call
    // listar, on top of the single call below.
    de->setText(hoje_.toString(QStringLiteral("dd/MM/yyyy")));
    ate->setText(hoje_.toString(QStringLiteral("dd/MM/yyyy")));
    connect(de, &QLineEdit::textChanged, this, [this] { listar(); });
    connect(ate, &QLineEdit::textChanged, this, [this] { listar(); });
    listar();
    estado(false);
    abas->setCurrentIndex(0);
    paginas->setCurrentIndex(0);
}

// Reads the sheets of the period again and shows one of them. It is called on each change of the
// dates, so a half-typed date simply keeps the current list, and so does a failed query, because
// folhas_ is assigned only when lerLMC returns.
void TFrmLivroLMC::listar()
{
    const auto d = lerDataLMC(de), a = lerDataLMC(ate);
    if (!d || !a || editando_) return;
    try {
        folhas_ = lerLMC(db_, *d, *a);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    std::vector<relatorios::ColunaGrade> colunas;
    for (const QString& c : colunasLMC()) colunas.push_back(relatorios::ColunaGrade{c, c, {}, std::nullopt, {}, 12});
    lancamentos.definir(folhas_, colunas);
    grade->resizeColumnsToContents();
    // Keeps the position as far as the new list allows: after deleting the last of five sheets,
    // atual_ is 4 and becomes 3. An empty list gives -1, which blanks the form; the count is
    // tested first because clamp needs an upper bound not below 0.
    selecionar(folhas_->quantidade() ? std::clamp(atual_, 0, folhas_->quantidade() - 1) : -1);
}

// Changes the sheet shown but does not move the grid's cursor. A row outside the list is accepted
// and shows an empty sheet.
void TFrmLivroLMC::selecionar(int linha)
{
    atual_ = linha;
    mostrar();
}

// Rebuilds the form from folhas_, not from the database, so anything typed and not saved is
// dropped. With no valid row the sheet stays empty and the fields are cleared.
void TFrmLivroLMC::mostrar()
{
    FolhaLMC f;
    if (folhas_ && atual_ >= 0 && atual_ < folhas_->quantidade())
        for (const QString& c : colunasLMC()) f.insert(c, folhas_->valor(atual_, c));
    folhaNaTela(f);
}

// Overwrites the whole form: a column missing from the sheet reads as null and empties its field,
// so callers must pass a complete sheet. mostrando_ is up meanwhile, so that the edit handlers
// ignore the fills.
void TFrmLivroLMC::folhaNaTela(const FolhaLMC& f)
{
    mostrando_ = true;
    for (auto it = campos_.begin(); it != campos_.end(); ++it) it.value()->setText(textoLMC(it.key(), f.value(it.key())));
    data->setText(textoLMC(QStringLiteral("data_movimento"), f.value(QStringLiteral("data_movimento"))));
    precoVista->setText(textoLMC(QStringLiteral("preco_vista"), f.value(QStringLiteral("preco_vista"))));
    precoPrazo->setText(textoLMC(QStringLiteral("preco_prazo"), f.value(QStringLiteral("preco_prazo"))));
    const int i = produto->findData(f.value(QStringLiteral("codigo_produto")).toLongLong());
    // A null code would read as 0, so it is tested apart; it and a code not in the list both
    // select the blank entry.
    produto->setCurrentIndex(f.value(QStringLiteral("codigo_produto")).isNull() || i < 0 ? 0 : i);
    mostrando_ = false;
}

// Collects the form as text, exactly as typed; nothing is converted here. The blank product entry
// gives a null code rather than an empty string.
FolhaLMC TFrmLivroLMC::folhaDaTela() const
{
    FolhaLMC f;
    for (auto it = campos_.begin(); it != campos_.end(); ++it) f.insert(it.key(), it.value()->text());
    f.insert(QStringLiteral("data_movimento"), data->text());
    f.insert(QStringLiteral("preco_vista"), precoVista->text());
    f.insert(QStringLiteral("preco_prazo"), precoPrazo->text());
    const QVariant codigo = produto->currentData();
    f.insert(QStringLiteral("codigo_produto"), codigo.isValid() ? QVariant(codigo.toString()) : QVariant());
    f.insert(QStringLiteral("nome_produto"), produto->currentText());
    // The sheet's number has no field on the form, so a changed sheet takes it from the copy made
    // by alterarClick. A new sheet goes without one.
    if (!inserindo_) f.insert(QStringLiteral("numero"), lida_.value(QStringLiteral("numero")));
    return f;
}

// Recalculates the sheet after a keystroke, telling recalcularLMC which column changed, and writes
// back only the fields whose formatted text differs. The column being typed in is skipped, because
// reformatting it would change the text under the cursor.
void TFrmLivroLMC::campoEditado(const QString& coluna)
{
    // a saved sheet being browsed recomputes nothing
    if (!editando_ || mostrando_) return;
    FolhaLMC f = folhaDaTela();
    recalcularLMC(f, coluna, acumuladoAnterior_);
    mostrando_ = true;
    for (auto it = campos_.begin(); it != campos_.end(); ++it)
        if (it.key() != coluna && textoLMC(it.key(), f.value(it.key())) != textoLMC(it.key(), it.value()->text()))
            it.value()->setText(textoLMC(it.key(), f.value(it.key())));
    mostrando_ = false;
}

// Lets the chosen product fill the sheet and keeps the accumulated value it returns for later
// recalculations. The work is done on a copy, so a failure leaves the other fields as they were.
// Entry 0 is the blank one and has no product behind it.
void TFrmLivroLMC::produtoEscolhido(int indice)
{
    if (!editando_ || mostrando_ || indice <= 0) return;
    FolhaLMC f = folhaDaTela();
    try {
        acumuladoAnterior_ = escolherProdutoLMC(db_, f, produtos_[size_t(indice - 1)]);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    FolhaLMC mostrada = f;
    folhaNaTela(mostrada);
}

// Switches between browsing and editing, and is the only place that sets editando_. The grid is
// disabled during an edit so that another row cannot replace the open sheet.
void TFrmLivroLMC::estado(bool editandoAgora)
{
    editando_ = editandoAgora;
    incluir->setEnabled(!editando_);
    excluir->setEnabled(!editando_);
    alterar->setEnabled(!editando_);
    salvar->setEnabled(editando_);
    abandonar->setEnabled(editando_);
    for (auto it = campos_.begin(); it != campos_.end(); ++it) it.value()->setReadOnly(!editando_ || kDerivadosLMC.contains(it.key()));
    data->setReadOnly(!editando_);
    produto->setEnabled(editando_);
    grade->setEnabled(!editando_);
}

// atual_ is left alone, so abandoning the new sheet returns to the one shown before. The old copy
// and accumulated value are cleared, or they would carry over from an earlier edit.
void TFrmLivroLMC::incluirClick()
{
    inserindo_ = true;
    lida_.clear();
    acumuladoAnterior_.reset();
    estado(true);
    FolhaLMC f;
    f.insert(QStringLiteral("data_movimento"), hoje_);
    folhaNaTela(f);
    abas->setCurrentIndex(0);
    data->setFocus();
}

void TFrmLivroLMC::alterarClick()
{
    if (!folhas_ || atual_ < 0 || atual_ >= folhas_->quantidade()) return;
    inserindo_ = false;
    lida_.clear();
    // The sheet as it was read is kept whole, since alterarLMC compares against it to find out
    // whether the sheet has changed meanwhile.
    for (const QString& c : colunasLMC()) lida_.insert(c, folhas_->valor(atual_, c));
    acumuladoAnterior_.reset();
    estado(true);
}

// Inserts or updates according to inserindo_. An exception leaves the flags and the typed text
// untouched, so the user can correct the sheet and save again.
void TFrmLivroLMC::salvarClick()
{
    const FolhaLMC f = folhaDaTela();
    try {
        if (inserindo_) {
            incluirLMC(db_, f);
        } else if (!alterarLMC(db_, lida_, f)) {
            // another station saved or deleted the sheet since it was read: shown again as it is now
            funcoes::Alerta(QStringLiteral("Este lançamento foi alterado ou excluído em outra estação; os dados foram recarregados."));
            estado(false);
            listar();
            return;
        }
    } catch (const std::exception& e) {
        // a refused save stays in edit
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    // Remembered before the flag is cleared, because only an insert moves on to the last sheet of
    // the list; a change stays at its position.
    const bool novo = inserindo_;
    inserindo_ = false;
    estado(false);
    listar();
    if (novo && folhas_ && folhas_->quantidade()) selecionar(folhas_->quantidade() - 1);
}

void TFrmLivroLMC::abandonarClick()
{
    inserindo_ = false;
    estado(false);
    mostrar();
}

// Acts on the sheet at atual_ and asks first. The list is read again even when the deletion fails,
// so the screen follows the database.
void TFrmLivroLMC::excluirClick()
{
    if (!folhas_ || atual_ < 0 || atual_ >= folhas_->quantidade()) return;
    const QVariant numero = folhas_->valor(atual_, QStringLiteral("numero"));
    if (numero.isNull()) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    try {
        excluirLMC(db_, numero.toLongLong());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    listar();
}

// Checks the period and the list, builds the parameters and returns the report, or null after
// showing why not. The book is made from the sheets already listed, without a new query.
std::unique_ptr<report::Relatorio> TFrmLivroLMC::livro()
{
    if (!lerDataLMC(de)) {
        funcoes::Alerta(QStringLiteral("Informe o periodo inicial"));
        de->setFocus();
        return nullptr;
    }
    if (!lerDataLMC(ate)) {
        funcoes::Alerta(QStringLiteral("Informe o periodo final"));
        ate->setFocus();
        return nullptr;
    }
    if (!folhas_ || folhas_->quantidade() == 0) {
        funcoes::Alerta(QStringLiteral("Nenhum Lançamento encontrado no periodo selecionado!"));
        return nullptr;
    }
    // Without an emitter callback the parameters start from their defaults. The three values below
    // are set afterwards, so they replace whatever the callback put there.
    ParametrosLivroLMC p = emitente ? emitente() : ParametrosLivroLMC{};
    p.distribuidora = distribuidora->text();
    p.capacidade = capacidade->text();
    p.hoje = hoje_;
    return livroLMC(folhas_, p);
}

void TFrmLivroLMC::imprimirClick()
{
    // Disabled while the report runs, so a second click cannot start another one. A null report
    // needs no message here, since livro has already shown it.
    imprimirLivro->setEnabled(false);
    if (auto r = livro()) {
        const report::ResultadoSaida s = report::executar(*r, report::ConfiguracaoSaida{});
        if (!s.erro.isEmpty()) funcoes::Erro(s.erro);
    }
    imprimirLivro->setEnabled(true);
}

// Qt hands a key to this window when the focused control does not use it, which is how the
// shortcuts work from inside the fields.
void TFrmLivroLMC::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // the keys the buttons name, from anywhere in the window
    if (QPushButton* b = teclas_.value(e->key())) {
        // A disabled button still consumes its key, so F7 outside an edit does nothing.
        if (b->isEnabled()) b->click();
        return;
    }
    // Enter moves to the next control
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        // The keypad's Enter carries KeypadModifier, which the test lets pass; Ctrl+Enter is not
        // taken as a move.
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace relatorios_movimento
