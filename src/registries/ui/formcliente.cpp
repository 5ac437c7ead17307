/*
 * Turns the generic registry form into the customers' one by filling its hooks, adding buttons and
 * appending pages. Searches, look-ups and most buttons go to the shared CadastroClientes; the
 * current row and the edit state live in its controller, which the base form drives too. The
 * base's first preparation opens the controller and then runs the hook set here, which restores
 * the last search. History is queried when its page or tabs are opened, for the customer then
 * current. Handlers rely on fixed page indexes: 0 search, 1 record, 2 history.
 */
#include "registries/ui/formcliente.h"

#include "registries/cadastros/cadastros.h"
#include "registries/clientes/historico.h"
#include "registries/ui/dialogo_analise.h"
#include "registries/ui/modelo_grade.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace registries {

FormCliente::FormCliente(QSqlDatabase db, QWidget* parent, std::function<QDate()> hoje)
    : FormCliente(std::make_shared<CadastroClientes>(db, std::move(hoje)), parent)
{
}

// The pointer given to the base aims at the controller but shares ownership of the whole registry.
// So the controller is still alive when the base destructor clears its callbacks, after cad_ is
// gone. The base is initialised before cad_, so cad is moved from only after its use there.
FormCliente::FormCliente(std::shared_ptr<CadastroClientes> cad, QWidget* parent)
    : FormRegistro(std::shared_ptr<ControladorRegistro>(cad, &cad->Controlador()), parent), cad_(std::move(cad))
{
    Pesquisa = [this](int opcao, const QString& chave) { return cad_->Pesquisar(opcao, chave); };
    AoSairCampo = [this](const QString& coluna) { return cad_->AoSairCampo(coluna); };
    // Reached only while editing. True ends the base's look-up; false lets it go on to its own
    // search for code fields.
    AoF6Campo = [this](const QString& coluna) {
        if (coluna != QLatin1String("endereco") && coluna != QLatin1String("bairro")) return false;
        cad_->EscolherEndereco(coluna == QLatin1String("bairro"));
        return true;
    };
    // the street and the district are completed while typed
    for (const char* coluna : {"endereco", "bairro"}) {
        auto* le = qobject_cast<QLineEdit*>(Editor(QString::fromLatin1(coluna)));
        connect(le, &QLineEdit::textEdited, this, [this, le, col = QString::fromLatin1(coluna), anterior = QString()](const QString& t) mutable {
            const bool apagando = t.size() < anterior.size();
            anterior = t;
            if (apagando || t.isEmpty()) return;
            const QString proposta = cad_->Completar(col, t);
            if (proposta.size() <= t.size()) return;
            // setText does not emit textEdited, so this does not call itself. The added tail is
            // left selected for the next key to replace: "RUA" completed to "RUA DAS FLORES"
            // selects 11 characters from position 3.
            le->setText(proposta);
            le->setSelection(t.size(), proposta.size() - t.size());
        });
    }
    Modelo()->Destaque = &CadastroClientes::SituacaoIrregular;
    // Runs at the end of the base's preparation, once the search options are filled; set earlier,
    // the saved index would find an empty list.
    AoPreparar = [this] {
        // the station's customer settings; the column and text this user searched by last time;
        // the first page of the customers by that column
        cad_->Abrir();
        CampoPesquisa()->setCurrentIndex(cad_->OpcaoPesquisaSalva());
        ChavePesquisa()->setText(cad_->ChavePesquisaSalva());
        Controlador().Listar(cad_->OpcaoPesquisaSalva());
    };

    AdicionarAcao(QStringLiteral("Renovar"), [this] { cad_->Renovar(); });
    AdicionarAcao(QStringLiteral("Calcular Limite Cliente"), [this] { CalcularLimite(); });
    AdicionarAcao(QStringLiteral("SPC"), [this] { cad_->ConsultarBureau(); });
    AdicionarAcao(QStringLiteral("MAPA"), [this] { cad_->Mapa(); });
    AdicionarAcao(QStringLiteral("Buscar Dados no SEFAZ"), [this] { cad_->BuscarDadosPublicos(); });
    AdicionarAcao(QStringLiteral("Abrir foto salva no computador !"), [this] {
        if (!Controlador().Editando()) {
            cad_->CarregarFoto(QString());
            return;
        }
        const QString arquivo = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("JPG (*.jpg *.jpeg)"));
        // A cancelled dialog gives an empty path, which must not reach CarregarFoto: that is the
        // call made outside an edit.
        if (!arquivo.isEmpty()) cad_->CarregarFoto(arquivo);
    });
    AdicionarAcao(QStringLiteral("Capturar foto da WebCam !"), [this] { cad_->WebCam(); });
    AdicionarAcao(QStringLiteral("Ficha do Cliente"), [this] { cad_->FichaCliente(); })->setObjectName(QStringLiteral("ConsultaCadastroCliente"));
    total_ = new QLineEdit;
    total_->setObjectName(QStringLiteral("TotalClientes"));
    total_->setReadOnly(true);
    total_->setToolTip(QStringLiteral("Total de Clientes Cadastrados"));
    AdicionarNaBarra(total_);
    AdicionarAcao(QStringLiteral("Pesquisar Clientes"), [this] { MostrarPesquisa(); });
    AdicionarAcaoPesquisa(QStringLiteral("Ir Para Tela de Cadastro"), [this] { MostrarCadastro(); });

    // the vehicles of the customer: a registry of its own, embedded
    veiculos_ = new FormRegistro(std::make_shared<ControladorRegistro>(CadastroVeiculos(true), cad_->Controlador().Banco()),
                                 nullptr, true);
    AdicionarPaginaCadastro(QStringLiteral("Veiculos"), veiculos_);
    connect(PaginasCadastro(), &QTabWidget::currentChanged, this, [this](int i) {
        if (entrandoVeiculos_ || PaginasCadastro()->widget(i) != veiculos_) return;
        entrandoVeiculos_ = true;
        // Does its work once, however often the page is entered, and must precede Incluir, which
        // needs the vehicle registry open.
        veiculos_->Preparar();
        if (const auto codigo = cad_->IniciarVeiculo()) {
            veiculos_->MostrarCadastro();
            if (veiculos_->Controlador().Incluir()) veiculos_->Controlador().SetValor(QStringLiteral("codigo_cliente"), *codigo);
        } else if (!veiculos_->Controlador().Editando()) {
            // No customer code and no vehicle being edited: back to the first page. A vehicle edit
            // in progress keeps its page.
            PaginasCadastro()->setCurrentIndex(0);
        }
        entrandoVeiculos_ = false;
    });

    // the customer's history
    auto* financeiro = new QWidget;
    financeiro->setObjectName(QStringLiteral("Financeiro"));
    auto* lf = new QVBoxLayout(financeiro);
    historico_ = new QTabWidget;
    historico_->setObjectName(QStringLiteral("cxPageControl1"));
    for (int aba = 0; aba < kAbasHistorico; ++aba) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        auto* grade = new QTableView;
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        auto* modelo = new ModeloGrade(grade);
        grade->setModel(modelo);
        l->addWidget(grade);
        if (aba == 7) {
            auto* reimprimir = new QPushButton(QStringLiteral("Reimprimir Venda"));
            reimprimir->setObjectName(QStringLiteral("Reimprimir"));
            connect(reimprimir, &QPushButton::clicked, this, [grade, modelo] {
                const QModelIndex i = grade->currentIndex();
                if (i.isValid()) Shell().ReimprimirVenda(modelo->Linha(i.row()).value(QStringLiteral("numero")).toInt());
            });
            l->addWidget(reimprimir);
        }
        // Tabs, grids and models are appended in the same order, so one index serves all three.
        gradesHistorico_.append(grade);
        modelosHistorico_.append(modelo);
        historico_->addTab(w, AbaDoHistorico(aba, false).titulo);
    }
    lf->addWidget(historico_);
    AdicionarPagina(QStringLiteral("Financeiro"), financeiro);
    connect(historico_, &QTabWidget::currentChanged, this, [this](int aba) {
        if (Paginas()->currentIndex() == 2) CarregarHistorico(aba);
    });
    connect(Paginas(), &QTabWidget::currentChanged, this, [this](int i) {
        // The base's handler was connected first and may already have put the previous page back
        // with signals blocked. The index received is then stale, and acting on it would load a
        // page that is not shown.
        if (Paginas()->currentIndex() != i) return;
        if (i == 1) {
            total_->setText(QString::number(cad_->TotalClientes()));
            if (!Controlador().Editando()) PaginasCadastro()->setCurrentIndex(0);
        } else if (i == 2) {
            historico_->setCurrentIndex(0);
            // Needed because setCurrentIndex(0) emits nothing when the first tab is already
            // current, and the grid would keep the previous customer's rows.
            CarregarHistorico(0);
        }
    });
    // The controller holds a single refresh callback, and this is the base form's own. The wrapper
    // must call it first, or fields, buttons and grid would stop following the controller.
    auto habilitarFinanceiro = Controlador().AoAtualizar;
    Controlador().AoAtualizar = [this, habilitarFinanceiro] {
        habilitarFinanceiro();
        Paginas()->setTabEnabled(2, !Controlador().Editando() && !Controlador().Valor(QStringLiteral("codigo")).isNull());
    };
    Paginas()->setTabEnabled(2, false);
}

FormCliente::~FormCliente() = default;

// Qt sends no close event to a child widget when its window closes, so the vehicles are asked
// here, before the customer form makes its own check.
void FormCliente::closeEvent(QCloseEvent* ev)
{
    // the embedded vehicle registry closes with the customers'
    if (!veiculos_->Controlador().PodeFechar()) {
        ev->ignore();
        return;
    }
    FormRegistro::closeEvent(ev);
}

// Null for an index out of range.
QTableView* FormCliente::GradeHistorico(int aba) const { return gradesHistorico_.value(aba); }

// Without a current customer code, or with a tab out of range, the grid keeps what it showed.
void FormCliente::CarregarHistorico(int aba)
{
    const QVariant codigo = Controlador().Valor(QStringLiteral("codigo"));
    if (codigo.isNull() || aba < 0 || aba >= kAbasHistorico) return;
    // The same flag goes to the columns and to the query, so that both describe the same layout.
    const bool detalhado = cad_->Parametros().adicionarColunasContaPagas;
    modelosHistorico_[aba]->Definir(AbaDoHistorico(aba, detalhado).colunas,
                                    ConsultaHistorico(aba, codigo.toInt(), detalhado, cad_->Hoje(), Controlador().Banco()));
}

void FormCliente::CalcularLimite()
{
    ControladorRegistro& c = Controlador();
    if (c.Linhas() == 0 && !c.Editando()) return;
    const QVariant codigo = c.Valor(QStringLiteral("codigo"));
    if (codigo.isNull()) return;
    // The row is read again only when the analysis returns true; otherwise the form stays as it
    // was.
    if (RodarAnaliseCredito(codigo.toInt(), cad_->Hoje(), c.Banco(), this)) c.RecarregarAtual();
}

}  // namespace registries
