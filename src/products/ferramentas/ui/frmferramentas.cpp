/*
 * Builds the windows of the product tools and passes what the user does on to the functions of the
 * ferramentas namespace, which do the database work. Each constructor lays out its widgets first,
 * connects their signals after that and, where the window opens with data, runs its listing last.
 * Actions that change data list again afterwards, so the grids show what the database holds and
 * not what the window assumes. Long actions rename and disable their button while they run and
 * restore it on success and on a caught exception alike.
 */
#include "products/ferramentas/ui/frmferramentas.h"

#include "products/ferramentas/inventario.h"
#include "products/ferramentas/retirada.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace ferramentas_ui {

namespace {
// The mask is optional: the callers below give one for a date and a price column and leave it
// empty for the rest.
relatorios::ColunaGrade colFerramentas(const QString& legenda, const QString& campo, const QString& mascara = {})
{
    relatorios::ColunaGrade c;
    c.legenda = legenda;
    c.campo = campo;
    c.mascara = mascara;
    return c;
}

// The name becomes the object name, by which findChild can reach the field; it is read as Latin-1,
// so it has to stay plain ASCII or Latin-1 text. The parent owns the editor.
QDateEdit* dataFerramentas(QWidget* pai, const QDate& d, const char* nome)
{
    auto* e = new QDateEdit(d, pai);
    e->setObjectName(QLatin1String(nome));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    return e;
}

// A row "De" … "Até" with its two dates.
QHBoxLayout* periodoFerramentas(QWidget* pai, QDateEdit*& de, QDateEdit*& ate, const QDate& inicio, const QDate& fim)
{
    // Made without a parent: the layout belongs to nobody until the caller hands it to addLayout,
    // while the labels and editors already belong to pai.
    auto* h = new QHBoxLayout;
    // de and ate are references to the caller's members, so both fields are set when this returns
    // and the caller can connect their signals right after.
    de = dataFerramentas(pai, inicio, "De");
    ate = dataFerramentas(pai, fim, "Ate");
    h->addWidget(new QLabel(QStringLiteral("De"), pai));
    h->addWidget(de);
    h->addWidget(new QLabel(QStringLiteral("Até"), pai));
    h->addWidget(ate);
    h->addStretch();
    return h;
}
}  // namespace

// ---- Stock snapshots ---------------------------------------------------------------------------

TFrmEstoqueProdutos::TFrmEstoqueProdutos(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmEstoqueProdutos"));
    setWindowTitle(QStringLiteral("Salva Estoque Atual Produtos"));
    auto* l = new QVBoxLayout(this);
    auto* texto = new QLabel(QStringLiteral("Para Gerar o Inventário é necessário primeiro salvar os produtos,  para cada data "
                                            "gerada é possivel gerar o inventário com os produtos cadastrados até aquele momento."),
                             this);
    texto->setWordWrap(true);
    l->addWidget(texto);
    salvar_ = new QPushButton(QStringLiteral("Salvar Todos Produtos"), this);
    salvar_->setObjectName(QStringLiteral("salvar"));
    l->addWidget(salvar_);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Datas Salvas"), this));
    datas_ = new QComboBox(this);
    datas_->setObjectName(QStringLiteral("data_atual"));
    h->addWidget(datas_, 1);
    gerar_ = new QPushButton(QStringLiteral("Gerar"), this);
    gerar_->setObjectName(QStringLiteral("gerar"));
    h->addWidget(gerar_);
    l->addLayout(h);
    barra_ = new QProgressBar(this);
    progresso_ = new QLabel(this);
    l->addWidget(barra_);
    l->addWidget(progresso_);
    l->addStretch();
    connect(salvar_, &QPushButton::clicked, this, &TFrmEstoqueProdutos::Salvar);
    connect(gerar_, &QPushButton::clicked, this, &TFrmEstoqueProdutos::Gerar);
    // Comes last because it fills datas_, which has to exist by then.
    LerDatas();
}

// Each item holds the QDate itself beside its text, and Gerar reads that value, so the display
// format can change without touching the export. It starts with clear(), so a repeated call after
// a save doesn't double the dates.
void TFrmEstoqueProdutos::LerDatas()
{
    datas_->clear();
    for (const QDate& d : ferramentas::DatasInventario(db_)) datas_->addItem(d.toString(QStringLiteral("dd/MM/yyyy")), d);
    if (datas_->count() > 0) datas_->setCurrentIndex(0);
}

// Takes the snapshot of today's stock. A day that already has one is replaced only after the user
// agrees; a refusal writes nothing and shows no message.
void TFrmEstoqueProdutos::Salvar()
{
    salvar_->setText(QStringLiteral("Aguarde..."));
    salvar_->setEnabled(false);
    try {
        const QDate hoje = ferramentas::DataServidor(db_);
        // The short circuit matters: the question is asked only when a snapshot of the day exists,
        // and a first save of the day goes straight on.
        if (!ferramentas::InventarioSalvo(db_, hoje) ||
            funcoes::Pergunta(QStringLiteral("Inventário já Gerado para data Selecionada\rDeseja Substituí-lo?"))) {
            progresso_->setText(QStringLiteral("Salvando Dados Da Tabela Produtos"));
            ferramentas::SalvarEstoqueAtual(db_);
            funcoes::Aviso(QStringLiteral("Processo Concluído Com Sucesso!"));
            // Reads the dates again so that a day saved for the first time can be chosen at once
            // for the export.
            LerDatas();
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // Reached after success, refusal and a caught exception, so the button doesn't stay disabled.
    salvar_->setText(QStringLiteral("Salvar Todos Produtos"));
    salvar_->setEnabled(true);
}

// Exports the snapshot of the chosen date to a spreadsheet, with the progress shown in the bar and
// the label.
void TFrmEstoqueProdutos::Gerar()
{
    gerar_->setText(QStringLiteral("Gerando..."));
    gerar_->setEnabled(false);
    const QDate d = datas_->currentData().toDate();
    // With no saved dates the combo has no current item, currentData() is an empty QVariant and
    // toDate() gives an invalid date, which ends here with the alert.
    if (!d.isValid()) {
        funcoes::Alerta(QStringLiteral("Nenhuma Data Selecionada para gerar o Arquivo"));
        datas_->setFocus();
    } else {
        // When escolherArquivo is set it takes the place of the file dialog, so the export can run
        // without one. Either way an empty path means that the user gave up, and nothing is
        // exported.
        const QString arq = escolherArquivo ? escolherArquivo(this)
                                            : QFileDialog::getSaveFileName(this, QString(), QStringLiteral("inventario.xlsx"),
                                                                           QStringLiteral("Planilha (*.xlsx)"));
        if (!arq.isEmpty()) {
            QString erro;
            const int n = ferramentas::ExportarInventario(db_, d, arq, &erro, [this](int feitos, int total) {
                // The maximum has to be set before the value, because QProgressBar ignores a value
                // outside its range. With the default maximum of 100, step 250 of 1000 would leave
                // the bar where it was; set in this order it stands at a quarter and the label
                // reads "250 De 1000".
                barra_->setMaximum(total);
                barra_->setValue(feitos);
                progresso_->setText(QString::number(feitos) + QStringLiteral(" De ") + QString::number(total));
            });
            barra_->setValue(0);
            // A negative count means failure, with the reason in erro. Zero or more passes without
            // a message, and the label keeps the last progress text.
            if (n < 0) funcoes::Erro(QStringLiteral("Não foi possível gravar a planilha.\r") + erro);
        }
    }
    gerar_->setText(QStringLiteral("Gerar"));
    gerar_->setEnabled(true);
}

// ---- Withdrawals -------------------------------------------------------------------------------

TFrmRetiradaProduto::TFrmRetiradaProduto(QSqlDatabase db, const QDate& hoje, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmRetiradaProduto"));
    setWindowTitle(QStringLiteral("Retirada do Produto"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Selecione o Período No Qual Deseja Visualizar "), this));
    // The period opens with the last fifteen days and today: on 20 March it runs from 5 to 20
    // March.
    l->addLayout(periodoFerramentas(this, de_, ate_, hoje.addDays(-15), hoje));
    paginas_ = new QTabWidget(this);
    paginas_->setTabPosition(QTabWidget::South);
    // Both models are made before the pages, since novaPagina hands them to the views. A view
    // doesn't own its model, hence the explicit parent.
    naoEntregues_ = new relatorios::ModeloGrade;
    naoEntregues_->setParent(this);
    entregues_ = new relatorios::ModeloGrade;
    entregues_->setParent(this);
    // Builds one tab and stores its view through g, a pointer to the member to fill. The page has
    // no parent here because addTab gives it one. Only a page asked for with botao gets the
    // delivery button.
    auto novaPagina = [this](relatorios::ModeloGrade* m, QTableView** g, const QString& titulo, bool botao) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        *g = new QTableView(w);
        (*g)->setModel(m);
        (*g)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        (*g)->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->addWidget(*g, 1);
        if (botao) {
            auto* b = new QPushButton(QStringLiteral("Entregue"), w);
            b->setObjectName(QStringLiteral("entregue"));
            connect(b, &QPushButton::clicked, this, &TFrmRetiradaProduto::Entregar);
            v->addWidget(b);
        }
        paginas_->addTab(w, titulo);
    };
    // The order of these two calls is fixed: Listar takes tab index 1 as the delivered rows and
    // anything else as the open ones.
    novaPagina(naoEntregues_, &gradeNao_, QStringLiteral("Não Entregue"), true);
    novaPagina(entregues_, &gradeEntregues_, QStringLiteral("Entregue"), false);
    l->addWidget(paginas_, 1);
    // Connected after the tabs are in place, because adding the first tab to an empty QTabWidget
    // already emits currentChanged and would run the query while the window is half built.
    connect(paginas_, &QTabWidget::currentChanged, this, &TFrmRetiradaProduto::Listar);
    connect(de_, &QDateEdit::dateChanged, this, &TFrmRetiradaProduto::Listar);
    connect(ate_, &QDateEdit::dateChanged, this, &TFrmRetiradaProduto::Listar);
    Listar();
}

// Reads only the tab in view. The other one keeps its former rows until the user turns to it, and
// that change of tab runs this again with the dates then in the fields.
void TFrmRetiradaProduto::Listar()
{
    const bool entregues = paginas_->currentIndex() == 1;
    // The data set is kept in a member besides going to the model, because Entregar needs LOJA and
    // PK_LOTE, which the grid has no columns for.
    auto dados = ferramentas::ListarRetiradas(db_, de_->date(), ate_->date(), entregues);
    (entregues ? dadosEntregues_ : dadosNao_) = dados;
    const QString serie = entregues ? QStringLiteral("NºSerie") : QStringLiteral("NºSérie");
    (entregues ? entregues_ : naoEntregues_)
        ->definir(dados, {colFerramentas(QStringLiteral("Nº Nota"), QStringLiteral("NUMERO")),
                          colFerramentas(serie, QStringLiteral("LOTE")),
                          colFerramentas(QStringLiteral("Data Nota"), QStringLiteral("DATA_VENDA"), QStringLiteral("dd/MM/yyyy")),
                          colFerramentas(QStringLiteral("Código Cliente"), QStringLiteral("CODIGO_CLIENTE")),
                          colFerramentas(QStringLiteral("Cliente"), QStringLiteral("CLIENTE")),
                          colFerramentas(QStringLiteral("Código Produto"), QStringLiteral("CODIGO_PRODUTO")),
                          colFerramentas(QStringLiteral("Produto"), QStringLiteral("PRODUTO"))});
}

// Delivers the current row of the open tab once the user confirms, then lists again.
void TFrmRetiradaProduto::Entregar()
{
    const QModelIndex i = gradeNao_->currentIndex();
    // Covers a list not read yet, a grid with no current cell and an index beyond the rows of the
    // present data set.
    if (!dadosNao_ || !i.isValid() || i.row() >= dadosNao_->quantidade()) return;
    if (!funcoes::Pergunta(ferramentas::kPerguntaEntregue)) return;
    ferramentas::ChaveRetirada k;
    // The view shows the model directly, with no sorting proxy between them, so the row of the
    // view is used as the row of the data set. A proxy put in later would need its index mapped
    // back here, or another product would be marked.
    k.loja = dadosNao_->valor(i.row(), QStringLiteral("LOJA")).toInt();
    k.numero = dadosNao_->valor(i.row(), QStringLiteral("NUMERO")).toInt();
    k.pkLote = dadosNao_->valor(i.row(), QStringLiteral("PK_LOTE")).toInt();
    k.codigoProduto = dadosNao_->valor(i.row(), QStringLiteral("CODIGO_PRODUTO")).toLongLong();
    try {
        if (!ferramentas::MarcarEntregue(db_, k)) funcoes::Alerta(ferramentas::kJaEntregue);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // Runs after a delivery, an "already delivered" answer and an error alike, so a row that
    // another station delivered meanwhile also leaves the list.
    Listar();
}

// ---- Product settings --------------------------------------------------------------------------

TFrmParametrosProdutos::TFrmParametrosProdutos(QSqlDatabase db, int estacao, shell::ConjuntoParametros& conjunto,
                                               QWidget* parent)
    : QDialog(parent), editor_(db, estacao, conjunto)
{
    setObjectName(QStringLiteral("FrmParametrosProdutos"));
    setWindowTitle(QStringLiteral("Parâmetros Produtos"));
    auto* l = new QVBoxLayout(this);
    // the settings in two columns side by side: one column of them is taller than a 1366x768 screen
    auto* colunas = new QHBoxLayout;
    auto* esquerda = new QFormLayout;
    auto* direita = new QFormLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addSpacing(16);
    colunas->addLayout(direita, 1);
    const auto& ligacoes = ferramentas::LigacoesParametrosProdutos();
    // Rounded up, so an odd count puts the extra setting on the left: 7 settings give 4 and 3.
    const size_t metade = (ligacoes.size() + 1) / 2;
    for (const ferramentas::LigacaoParametro& lig : ligacoes) {
        // The position comes from the address of the element within the vector. This works only
        // while lig is a reference; a copy would have an address unrelated to data().
        QFormLayout* f = size_t(&lig - ligacoes.data()) < metade ? esquerda : direita;
        const QString coluna = QLatin1String(lig.coluna);
        const QString legenda = QString::fromUtf8(lig.legenda);
        if (lig.codificacao == ferramentas::CodificacaoParametro::Lista) {
            auto* c = new QComboBox(this);
            c->setObjectName(coluna);
            // Each item is split at its first equals sign: "2=A=B" gives the value 2 and the
            // caption "A=B". A value that isn't a number becomes 0.
            for (const QString& item : QString::fromUtf8(lig.itens).split(QLatin1Char('|')))
                c->addItem(item.section(QLatin1Char('='), 1), item.section(QLatin1Char('='), 0, 0).toInt());
            // findData gives -1 for a stored value that isn't among the items, and max turns that
            // into the first item. The signal is connected only after this, so merely opening the
            // dialog doesn't write that fallback into the settings.
            c->setCurrentIndex(std::max(0, c->findData(editor_.Valor(coluna).toInt())));
            // c and coluna are captured by value because both are locals of this pass of the loop
            // and the slot runs long after it.
            connect(c, &QComboBox::currentIndexChanged, this, [this, c, coluna] { editor_.Definir(coluna, c->currentData()); });
            f->addRow(legenda, c);
            campos_[coluna.toLower()] = c;
        } else {
            auto* c = new QCheckBox(legenda, this);
            c->setObjectName(coluna);
            c->setChecked(editor_.Valor(coluna).toBool());
            // Connected after setChecked for the same reason as the combo: loading a value must
            // not count as an edit.
            connect(c, &QCheckBox::toggled, this, [this, coluna](bool v) { editor_.Definir(coluna, v); });
            f->addRow(c);
            campos_[coluna.toLower()] = c;
        }
    }
    l->addLayout(colunas);
    auto* h = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(cancelar);
    l->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &TFrmParametrosProdutos::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &TFrmParametrosProdutos::Cancelar);
}

// Looks a widget up without regard to case, as the keys were stored in lower case. An unknown
// column gives nullptr, which the caller has to check.
QWidget* TFrmParametrosProdutos::Campo(const QString& coluna) const
{
    const auto it = campos_.find(coluna.toLower());
    return it == campos_.end() ? nullptr : it->second;
}

// Posts the changes and closes. When posting fails the dialog stays open with the edits still
// pending, so the user can correct them or cancel.
void TFrmParametrosProdutos::Confirmar()
{
    try {
        editor_.Confirmar();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    // Set before accept(), so that a close event after it doesn't cancel what was just posted.
    fechando_ = true;
    accept();
}

// Drops the changes first and sets the flag after, so closeEvent doesn't cancel a second time.
void TFrmParametrosProdutos::Cancelar()
{
    editor_.Cancelar();
    fechando_ = true;
    reject();
}

// QDialog itself answers Esc with reject(), so the key has to be caught before the base class sees
// it; the other keys go on to it.
void TFrmParametrosProdutos::keyPressEvent(QKeyEvent* e)
{
    // Esc confirms, as the settings windows always did
    if (e->key() == Qt::Key_Escape) return Confirmar();
    QDialog::keyPressEvent(e);
}

// The editor works on a set that outlives this dialog, so pending edits have to be ended here or
// the set would stay in edit after the window is gone.
void TFrmParametrosProdutos::closeEvent(QCloseEvent* e)
{
    // the close box drops what was not confirmed
    if (!fechando_) editor_.Cancelar();
    QDialog::closeEvent(e);
}

// ---- Central server ----------------------------------------------------------------------------

TFrmConfereEntrada::TFrmConfereEntrada(UFuncoesProdutos::ServicoEstoque servico, QString cnpj, QDate inicio,
                                       ConexaoCentral central, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), servico_(std::move(servico)), cnpj_(std::move(cnpj)), inicio_(inicio), central_(std::move(central)),
      hoje_(std::move(hoje))
{
    setObjectName(QStringLiteral("FrmConfereEntrada"));
    setWindowTitle(QStringLiteral("Conferencia de Mercadorias"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Conferencia de Produtos"), this));
    auto* paginas = new QTabWidget(this);
    novas_ = new QStandardItemModel(this);
    gradeNovas_ = new QTableView(this);
    gradeNovas_->setModel(novas_);
    gradeNovas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    paginas->addTab(gradeNovas_, QStringLiteral("Novas Entradas"));
    arquivados_ = new relatorios::ModeloGrade;
    arquivados_->setParent(this);
    auto* gradeArq = new QTableView(this);
    gradeArq->setModel(arquivados_);
    paginas->addTab(gradeArq, QStringLiteral("Itens Arquivados"));
    auto* paginaRegistro = new QWidget(this);
    auto* lr = new QVBoxLayout(paginaRegistro);
    // Both ends start on the same day, so the register opens with today's entries. hoje_ is called
    // here and not the constructor's hoje, which has been moved from.
    lr->addLayout(periodoFerramentas(paginaRegistro, registroDe_, registroAte_, hoje_(), hoje_()));
    registro_ = new relatorios::ModeloGrade;
    registro_->setParent(this);
    auto* gradeRegistro = new QTableView(paginaRegistro);
    gradeRegistro->setModel(registro_);
    lr->addWidget(gradeRegistro, 1);
    paginas->addTab(paginaRegistro, QStringLiteral("Registro Entradas"));
    l->addWidget(paginas, 1);
    connect(registroDe_, &QDateEdit::dateChanged, this, [this] { ListarRegistro(); });
    connect(registroAte_, &QDateEdit::dateChanged, this, [this] { ListarRegistro(); });
    auto* h = new QHBoxLayout;
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    auto* atualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    auto* arquivar = new QPushButton(QStringLiteral("Arquivar Item"), this);
    for (QPushButton* b : {confirmar_, cancelar, atualizar, arquivar}) h->addWidget(b);
    h->addStretch();
    l->addLayout(h);
    connect(confirmar_, &QPushButton::clicked, this, &TFrmConfereEntrada::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(atualizar, &QPushButton::clicked, this, &TFrmConfereEntrada::Atualizar);
    connect(arquivar, &QPushButton::clicked, this, &TFrmConfereEntrada::Arquivar);
    // The local lists come before the download, so the window has its rows even when Baixar stops
    // early or the central server fails.
    ListarNovas();
    ListarRegistro();
    Baixar();
}

// Fills the register with the entries between its two dates; runs on opening, on a change of
// either date and after a confirmation.
void TFrmConfereEntrada::ListarRegistro()
{
    registro_->definir(ferramentas::RegistroEntradas(servico_.Banco(), registroDe_->date(), registroAte_->date()),
                       {colFerramentas(QStringLiteral("Emissão"), QStringLiteral("emissao_texto")),
                        colFerramentas(QStringLiteral("Nº Entrada"), QStringLiteral("numero_entrada")),
                        colFerramentas(QStringLiteral("Código"), QStringLiteral("codigo_produto")),
                        colFerramentas(QStringLiteral("Produto"), QStringLiteral("nome_produto")),
                        colFerramentas(QStringLiteral("QTD"), QStringLiteral("qtd")),
                        colFerramentas(QStringLiteral("Valor Un. à Vista"), QStringLiteral("preco_vista"), QStringLiteral("#,##0.00")),
                        colFerramentas(QStringLiteral("Histórico"), QStringLiteral("historico"))});
}

// Rebuilds the new entries and the archived ones together, since archiving moves a row from the
// first list to the second. Ticks not yet confirmed are lost.
void TFrmConfereEntrada::ListarNovas()
{
    QSqlDatabase db = servico_.Banco();
    novas_->clear();
    // clear() removes the headers along with the rows, so they are set again on each pass.
    novas_->setHorizontalHeaderLabels({QStringLiteral("Conferido"), QStringLiteral("Emissão"), QStringLiteral("Nº Entrada"),
                                       QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("QTD"),
                                       QStringLiteral("Valor Un. à Vista"), QStringLiteral("Histórico")});
    for (const ferramentas::EntradaNova& e : ferramentas::EntradasNovas(db)) {
        QList<QStandardItem*> linha;
        auto* marca = new QStandardItem;
        marca->setCheckable(true);
        marca->setCheckState(Qt::Unchecked);
        // The key travels in the tick cell of column 0. Marcar, Confirmar and Arquivar all read it
        // from there, so this column has to stay first.
        marca->setData(e.pk, Qt::UserRole);
        linha << marca << new QStandardItem(e.emissao.toString(QStringLiteral("dd/MM/yyyy")))
              << new QStandardItem(e.numeroEntrada) << new QStandardItem(e.codigoProduto)
              << new QStandardItem(e.nomeProduto) << new QStandardItem(e.qtd)
              << new QStandardItem(e.precoVista.toStringBR(2, true)) << new QStandardItem(e.historico);
        novas_->appendRow(linha);
    }
    arquivados_->definir(ferramentas::EntradasArquivadas(db),
                         {colFerramentas(QStringLiteral("Emissão"), QStringLiteral("emissao_texto")),
                          colFerramentas(QStringLiteral("Nº Entrada"), QStringLiteral("numero_entrada")),
                          colFerramentas(QStringLiteral("Código"), QStringLiteral("codigo_produto")),
                          colFerramentas(QStringLiteral("Produto"), QStringLiteral("nome_produto")),
                          colFerramentas(QStringLiteral("QTD"), QStringLiteral("qtd"))});
}

// Ticks or unticks an entry by its key, not by its row, which changes with each listing. A key
// that isn't listed changes nothing.
void TFrmConfereEntrada::Marcar(int pk, bool conferido)
{
    for (int r = 0; r < novas_->rowCount(); ++r)
        if (novas_->item(r, 0)->data(Qt::UserRole).toInt() == pk)
            novas_->item(r, 0)->setCheckState(conferido ? Qt::Checked : Qt::Unchecked);
}

// Fetches the new entries from the central server into the local database, which is allowed only
// on the machine that hosts that database.
void TFrmConfereEntrada::Baixar()
{
    QSqlDatabase db = servico_.Banco();
    // Elsewhere it stops here, before any remote connection is opened and without listing again.
    if (!ferramentas::HostDoServidor(db.hostName())) {
        funcoes::Alerta(ferramentas::kSomenteServidor);
        return;
    }
    try {
        // Opened inside the try, so a connection that throws ends in an alert and the window stays
        // usable with its local rows.
        QSqlDatabase remoto = central_();
        const ferramentas::ResultadoDownload r = ferramentas::BaixarEntradas(db, remoto, cnpj_, inicio_);
        // Items that failed don't stop the others: one alert gives their number and the last error
        // only.
        if (r.falhas > 0)
            funcoes::Alerta(QStringLiteral("%1 item(ns) não puderam ser baixados e serão baixados na próxima vez.\r%2")
                                .arg(r.falhas)
                                .arg(r.ultimoErro));
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
    // Also runs after an exception, so whatever the local database holds by then is shown.
    ListarNovas();
}

// Lists before downloading because Baixar returns without listing on a machine that isn't the
// server; there this call is the whole refresh.
void TFrmConfereEntrada::Atualizar()
{
    ListarNovas();
    Baixar();
}

// Takes the ticked entries into stock in one call and tells how many of them were really entered.
void TFrmConfereEntrada::Confirmar()
{
    std::vector<int> pks;
    for (int r = 0; r < novas_->rowCount(); ++r)
        if (novas_->item(r, 0)->checkState() == Qt::Checked) pks.push_back(novas_->item(r, 0)->data(Qt::UserRole).toInt());
    // With nothing ticked it leaves silently, before the button is touched.
    if (pks.empty()) return;
    confirmar_->setText(QStringLiteral("Atualizando Estoque..."));
    confirmar_->setEnabled(false);
    try {
        // rows confirmed or archived at another station since they were listed are left out: told as
        // such, not as come into stock here
        const int fora = int(pks.size()) - ferramentas::ConfirmarEntradas(servico_, pks, hoje_());
        // fora is the number ticked less the number entered. With 5 ticked and 3 entered it is 2,
        // and the message has the success sentence followed by the 2 left out. With none entered
        // it is 5, equal to the number ticked, and the success sentence is dropped.
        if (fora <= 0)
            funcoes::Aviso(QStringLiteral("Entrada Lançada com Sucesso!"));
        else
            funcoes::Aviso((fora < int(pks.size()) ? QStringLiteral("Entrada Lançada com Sucesso!\r") : QString()) +
                           (fora == 1 ? QStringLiteral("1 item marcado não foi lançado no estoque: já tinha sido conferido ou "
                                                       "arquivado em outra estação.")
                                      : QStringLiteral("%1 itens marcados não foram lançados no estoque: já tinham sido "
                                                       "conferidos ou arquivados em outra estação.")
                                            .arg(fora)) +
                           QStringLiteral(" Confira os itens arquivados e o registro de entradas."));
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    confirmar_->setText(QStringLiteral("&Confirmar"));
    confirmar_->setEnabled(true);
    // Both lists are read again even after an error, so entries settled elsewhere disappear and
    // the register shows what was really entered.
    ListarNovas();
    ListarRegistro();
}

// Archives the current row of the grid; the ticks play no part here.
void TFrmConfereEntrada::Arquivar()
{
    const QModelIndex i = gradeNovas_->currentIndex();
    if (!i.isValid()) {
        funcoes::Alerta(QStringLiteral("Nenhum Item Selecionado para ser Arquivado"));
        return;
    }
    // The key is taken from column 0 of the row, whichever cell of it is current.
    ferramentas::ArquivarItem(servico_.Banco(), novas_->item(i.row(), 0)->data(Qt::UserRole).toInt());
    ListarNovas();
}

TFrmConfereTransferencias::TFrmConfereTransferencias(QString endereco, QString cnpj,
                                                     std::function<QSqlDatabase(const QString&)> conectar, QWidget* parent)
    : QWidget(parent), cnpj_(std::move(cnpj)), conectar_(std::move(conectar))
{
    setObjectName(QStringLiteral("FrmConfereTransferencias"));
    setWindowTitle(QStringLiteral("Datas Transferidas"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Verificar Datas Transferidas"), this));
    auto* f = new QFormLayout;
    // The given address is only a starting value: Conferir uses what the field holds when the
    // button is pressed.
    endereco_ = new QLineEdit(endereco.trimmed(), this);
    // This window takes today from the machine's own clock, while the other windows with dates are
    // handed theirs.
    de_ = dataFerramentas(this, QDate::currentDate().addDays(-30), "DataInicial");
    ate_ = dataFerramentas(this, QDate::currentDate(), "DataFinal");
    f->addRow(QStringLiteral("Endereço do Servidor"), endereco_);
    f->addRow(QStringLiteral("Data Inicial"), de_);
    f->addRow(QStringLiteral("Data Final"), ate_);
    l->addLayout(f);
    botao_ = new QPushButton(QStringLiteral("Confere Transferencia"), this);
    l->addWidget(botao_);
    situacao_ = new QLabel(this);
    l->addWidget(situacao_);
    datas_ = new QStandardItemModel(this);
    auto* g = new QTableView(this);
    g->setModel(datas_);
    l->addWidget(g, 1);
    // Nothing is connected or queried until the button is pressed.
    connect(botao_, &QPushButton::clicked, this, &TFrmConfereTransferencias::Conferir);
}

// Asks the remote server which dates of the period it has for this CNPJ and lists them.
void TFrmConfereTransferencias::Conferir()
{
    if (!de_->date().isValid() || !ate_->date().isValid()) {
        funcoes::Alerta(QStringLiteral("Favor Preencher o Periodo da Pesquisa"));
        de_->setFocus();
        return;
    }
    situacao_->setText(QStringLiteral("Conectando ao servidor..."));
    botao_->setText(QStringLiteral("Aguarde"));
    botao_->setEnabled(false);
    // Emptied before connecting, so a failed attempt doesn't leave the dates of an earlier one on
    // the screen.
    datas_->clear();
    datas_->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Transferido")});
    try {
        // A connection is asked for at each press, so a corrected address takes effect on the next
        // attempt.
        QSqlDatabase r = conectar_(endereco_->text().trimmed());
        const QList<QDate> d = ferramentas::DatasTransferidas(r, cnpj_, de_->date(), ate_->date());
        situacao_->clear();
        // Only the dates returned get a row, so the second column is a fixed "SIM"; a date of the
        // period that is absent from the list was not returned by the server.
        for (const QDate& x : d)
            datas_->appendRow({new QStandardItem(x.toString(QStringLiteral("dd/MM/yyyy"))), new QStandardItem(QStringLiteral("SIM"))});
        if (d.isEmpty()) funcoes::Alerta(QStringLiteral("Nenhum Dado Exportado no periodo Selecionado! "));
    } catch (const ferramentas::ECentral&) {
        // A failure of the central connection is told in the status label, without a message box;
        // other errors get one.
        situacao_->setText(QStringLiteral("Não foi possivel conectar ao Servidor remoto!"));
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    botao_->setText(QStringLiteral("Confere Transferencia"));
    botao_->setEnabled(true);
}

}  // namespace ferramentas_ui
