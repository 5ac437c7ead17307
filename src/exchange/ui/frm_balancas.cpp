/*
 * Writes the products sold by weight to text files for two makes of scale, and lists the same
 * products on screen, in a spreadsheet or in print. The two export windows differ in the writer
 * they pass to exportar(), which checks the folder, reads the products, drives the progress bar
 * and closes the window on success. The list window keeps its last query in produtos_ and modelo_,
 * which CarregaTabela() refills together. JanelaBalanca gives the three windows their keyboard
 * handling, which a constructor switches on with filtrarTeclas() once its widgets exist.
 */
#include "exchange/ui/frm_balancas.h"
#include "shell/funcoes_sql.h"

#include "platform/exception.h"
#include "platform/report/saida.h"
#include "platform/settings.h"
#include "reports/grade.h"
#include "reports/planilha.h"
#include "reports/servicos.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace exchange {

namespace {

// Adapts a progress bar to the callback the writers expect. The bar is captured as a plain
// pointer, so it has to outlive the export.
ProgressoBalanca progressoDe(QProgressBar* barra)
{
    return [barra](const QString&, int feitos, int total) {
        // A maximum of 0 would turn the bar into Qt's busy indicator, so an empty list uses 1.
        // With 3 of 10 done, the bar stands at 30%.
        barra->setMaximum(std::max(total, 1));
        barra->setValue(feitos);
        // Repaints the bar during the blocking export while holding back user input, so Confirmar
        // cannot start a second export inside the first.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// The export of one scale: the products read, the files written, the message; false when nothing
// was written.
template <class Escrever>
bool exportar(QWidget* janela, QProgressBar* barra, QSqlDatabase db, const QString& pasta, Escrever escrever)
{
    // Tested before the database is read. The folder is not created here: the user gets a message
    // and the window stays open for another try.
    if (!QDir(pasta).exists()) {
        funcoes::Alerta(MensagemPastaBalanca(pasta));
        return false;
    }
    try {
        // Clears what an earlier failed attempt left on the bar. An exception from the query or
        // from the writer ends in the same handler, and the window stays open.
        barra->setValue(0);
        escrever(ProdutosBalanca(db), progressoDe(barra));
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
    funcoes::Aviso(QStringLiteral("Dados Exportados Com Sucesso !"));
    // The window has WA_DeleteOnClose, and Qt defers that deletion to the event loop, so the
    // calling method can still return normally.
    janela->close();
    return true;
}

// Hands both buttons back through the reference parameters and leaves them unconnected; the caller
// connects them. The layout makes them children of the returned row.
QWidget* linhaBotoes(QPushButton*& confirmar, QPushButton*& cancelar)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->addStretch();
    confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    l->addWidget(confirmar);
    l->addWidget(cancelar);
    return w;
}

}  // namespace

JanelaBalanca::JanelaBalanca(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

// Covers the window and the descendants that exist at this moment. A widget created later gets no
// filter, so constructors call this after building their layout.
void JanelaBalanca::filtrarTeclas()
{
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Sees keys before the focused widget does. Returning true consumes the key, which keeps a button
// from also handling an Enter that was already turned into a click.
bool JanelaBalanca::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter presses a focused button, moves on from other widgets as Tab would, and is
            // left to the normal handling in a table.
            if (auto* b = qobject_cast<QPushButton*>(o)) b->click();
            else if (!qobject_cast<QTableView*>(o)) focusNextChild();
            else return QWidget::eventFilter(o, e);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// The folder and the date are fixed when the window opens, and the label shows the folder that
// confirmarClick() will write to.
TFrmExportaProdutosFilizolaSmartEditor::TFrmExportaProdutosFilizolaSmartEditor(QSqlDatabase db, QWidget* parent)
    : JanelaBalanca(parent), pasta(PastaFilizola()), hoje(QDate::currentDate()), db_(db)
{
    setObjectName(QStringLiteral("FrmExportaProdutosFilizolaSmartEditor"));
    setWindowTitle(QStringLiteral("Exporta Produtos Para Balança Filizola (Smart Editor)"));
    auto* l = new QVBoxLayout(this);
    lblPasta = new QLabel(QStringLiteral("Arquivos CADTXT.TXT, REC_ASS.TXT e SETORTXT.TXT em %1").arg(QDir::toNativeSeparators(pasta)));
    lblPasta->setWordWrap(true);
    l->addWidget(lblPasta);
    progresso = new QProgressBar;
    progresso->setValue(0);
    l->addWidget(progresso);
    l->addWidget(linhaBotoes(confirmar, cancelar));
    connect(confirmar, &QPushButton::clicked, this, [this] { confirmarClick(); });
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    filtrarTeclas();
    resize(520, 150);
}

bool TFrmExportaProdutosFilizolaSmartEditor::confirmarClick()
{
    // exportar() calls the lambda before it returns, so capturing this is enough. The lambda adds
    // the folder and date that the shared code does not know.
    return exportar(this, progresso, db_, pasta, [this](const std::vector<ProdutoBalanca>& ps, const ProgressoBalanca& p) {
        ExportarFilizola(ps, pasta, hoje, p);
    });
}

// Same shape as the Filizola window, plus a box that has the promotional prices start tomorrow.
TFrmExportaToledo::TFrmExportaToledo(QSqlDatabase db, QWidget* parent)
    : JanelaBalanca(parent), pasta(PastaToledo()), hoje(QDate::currentDate()), db_(db)
{
    setObjectName(QStringLiteral("FrmExportaToledo"));
    setWindowTitle(QStringLiteral("Exportar para Balança Toledo"));
    auto* l = new QVBoxLayout(this);
    lblPasta = new QLabel(QStringLiteral("Arquivo TXITENS.TXT em %1").arg(QDir::toNativeSeparators(pasta)));
    lblPasta->setWordWrap(true);
    l->addWidget(lblPasta);
    cbAmanha = new QCheckBox(QStringLiteral("Gerar arquivo com preços promocionais começando amanhã?"));
    l->addWidget(cbAmanha);
    progresso = new QProgressBar;
    progresso->setValue(0);
    l->addWidget(progresso);
    l->addWidget(linhaBotoes(confirmar, cancelar));
    connect(confirmar, &QPushButton::clicked, this, [this] { confirmarClick(); });
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    filtrarTeclas();
    resize(520, 170);
}

bool TFrmExportaToledo::confirmarClick()
{
    // Read once, before the export begins, so the whole file follows a single choice.
    const bool amanha = cbAmanha->isChecked();
    return exportar(this, progresso, db_, pasta, [this, amanha](const std::vector<ProdutoBalanca>& ps, const ProgressoBalanca& p) {
        ExportarToledo(ps, pasta, hoje, amanha, p);
    });
}

// Builds the list window and loads it at once, in code order because rbCodigo starts checked. The
// view does not own the model; modelo_ does.
TFrmExposrtarListaProdutosBalanca::TFrmExposrtarListaProdutosBalanca(QSqlDatabase db, QWidget* parent)
    : JanelaBalanca(parent),
      arquivoPlanilha(QDir(platform::dataDir()).filePath(QStringLiteral("ListaProdutosBalanca.xlsx"))),
      db_(db),
      modelo_(std::make_unique<relatorios::ModeloGrade>())
{
    setObjectName(QStringLiteral("FrmExposrtarListaProdutosBalanca"));
    setWindowTitle(QStringLiteral("Exposrtar Lista De Produtos De Balanca"));
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* ordem = new QGroupBox(QStringLiteral("Ordenar Por"));
    auto* ol = new QHBoxLayout(ordem);
    rbCodigo = new QRadioButton(QStringLiteral("Codigo"));
    rbNome = new QRadioButton(QStringLiteral("Nome"));
    rbCodigo->setChecked(true);
    ol->addWidget(rbCodigo);
    ol->addWidget(rbNome);
    topo->addWidget(ordem);
    btnConsultar = new QPushButton(QStringLiteral("Consultar"));
    cxButton1 = new QPushButton(QStringLiteral("GERAR NO EXCEL"));
    cxButton2 = new QPushButton(QStringLiteral("Imprimir"));
    topo->addWidget(btnConsultar);
    topo->addStretch();
    topo->addWidget(cxButton1);
    topo->addWidget(cxButton2);
    l->addLayout(topo);
    grade = new QTableView;
    grade->setObjectName(QStringLiteral("grade"));
    grade->setModel(modelo_.get());
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->horizontalHeader()->setStretchLastSection(false);
    l->addWidget(grade, 1);
    connect(btnConsultar, &QPushButton::clicked, this, &TFrmExposrtarListaProdutosBalanca::CarregaTabela);
    connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    connect(cxButton2, &QPushButton::clicked, this, &TFrmExposrtarListaProdutosBalanca::cxButton2Click);
    filtrarTeclas();
    resize(700, 500);
    CarregaTabela();
}

// Defined here, where ModeloGrade is a complete type, as the unique_ptr in modelo_ needs in order
// to delete it.
TFrmExposrtarListaProdutosBalanca::~TFrmExposrtarListaProdutosBalanca() = default;

void TFrmExposrtarListaProdutosBalanca::CarregaTabela()
{
    // The order comes from the radio button at this moment. Changing the button does not reload
    // the list by itself; Consultar does.
    produtos_ = ProdutosBalanca(db_, rbNome->isChecked());
    auto dados = std::make_shared<report::VisaoDados>(QStringList{QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("un")});
    // The values must follow the order of the column names given to VisaoDados above. The grid
    // columns below then find them by name.
    for (const ProdutoBalanca& p : produtos_) dados->adicionar({p.codigo, p.nome, p.un});
    modelo_->definir(dados, {{QStringLiteral("Codigo"), QStringLiteral("codigo"), QStringLiteral("0"), {}, {}, 30},
                             {QStringLiteral("Nome"), QStringLiteral("nome"), {}, {}, {}, 120},
                             {QStringLiteral("UN"), QStringLiteral("un"), {}, {}, {}, 20}});
    grade->resizeColumnsToContents();
}

// Returns the path of the saved spreadsheet, or an empty string when there are no products or the
// save fails.
QString TFrmExposrtarListaProdutosBalanca::cxButton1Click()
{
    // Queries again, so the spreadsheet has current data in the order now selected even if
    // Consultar was not pressed.
    CarregaTabela();
    if (produtos_.empty()) return QString();
    relatorios::Planilha p(arquivoPlanilha);
    relatorios::FormatoCelula negrito;
    negrito.negrito = true;
    p.texto(0, 0, QStringLiteral("Codigo"), negrito);
    p.texto(0, 1, QStringLiteral("Nome"), negrito);
    p.texto(0, 2, QStringLiteral("Tipo Unidade"), negrito);
    p.largura(0, 10);
    for (int c = 1; c <= 11; ++c) p.largura(c, 13);
    // Row 0 holds the headings, so the first product goes to row 1. The code is written as a
    // number, the name and unit as text.
    int linha = 1;
    for (const ProdutoBalanca& pr : produtos_) {
        p.numero(linha, 0, QString::number(pr.codigo));
        p.texto(linha, 1, pr.nome);
        p.texto(linha, 2, pr.un);
        ++linha;
    }
    const QString erro = relatorios::salvarPlanilha(p, arquivoPlanilha);
    if (!erro.isEmpty()) {
        funcoes::Erro(erro);
        return QString();
    }
    // Opened after a successful save; a failed one has already returned with its error shown.
    relatorios::areaTrabalho()->abrir(arquivoPlanilha);
    return arquivoPlanilha;
}

void TFrmExposrtarListaProdutosBalanca::cxButton2Click()
{
    // Prints what the grid holds, without a new query. If the order was changed but not consulted,
    // the print keeps the order on screen, unlike the spreadsheet.
    auto r = relatorios::relatorioDaGrade(*modelo_, QStringLiteral("Lista De Produtos de Balança"));
    report::ConfiguracaoSaida cfg;
    cfg.mostraSetup = false;
    const report::ResultadoSaida s = report::executar(*r, cfg);
    if (!s.erro.isEmpty()) funcoes::Erro(s.erro);
}

}  // namespace exchange
