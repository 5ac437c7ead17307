/*
 * Loads one of five fixed reports into a read-only grid and writes the loaded rows to an .xlsx
 * file. btnExecutarClick starts the base form's query; consultarGrade fetches the data and keeps
 * its field names in campos_, from which colunasGrade builds the columns and corDaLinha finds the
 * posting mark, so the fetch has to come first. The grid shows the base model through a colouring
 * proxy that leaves row and column numbers as they are, while the export reads the base model
 * itself. The period fields matter to the sales report alone and are hidden for the others.
 */
#include "exchange/ui/frm_relatorios_excel.h"

#include "exchange/planilhas/relatorios_excel.h"
#include "reports/campos.h"
#include "reports/planilha.h"
#include "reports/servicos.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace exchange {

namespace {

// The sales rows green where posted, red where not.
class CoresVendas : public QIdentityProxyModel {
public:
    // The form is both the source of the colours and the QObject parent, so f_ stays valid for as
    // long as the proxy exists.
    explicit CoresVendas(const TFrmRelatoriosExcel* f, QObject* pai) : QIdentityProxyModel(pai), f_(f) {}
    QVariant data(const QModelIndex& i, int role) const override
    {
        // The three look roles are answered from the row's colour: black text on the green, white
        // on the red, bold on both. A row without a valid colour, and every other role, falls
        // through to the source model.
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::FontRole) {
            const QColor c = f_->corDaLinha(i.row());
            if (c.isValid()) {
                if (role == Qt::BackgroundRole) return c;
                if (role == Qt::ForegroundRole) return c == QColor(0xC0, 0xDC, 0xC0) ? QColor(Qt::black) : QColor(Qt::white);
                QFont fonte;
                fonte.setBold(true);
                return fonte;
            }
        }
        return QIdentityProxyModel::data(i, role);
    }

private:
    const TFrmRelatoriosExcel* f_;
};

}  // namespace

TFrmRelatoriosExcel::TFrmRelatoriosExcel(QSqlDatabase db, QWidget* parent)
    : relatorios::GridReportForm(QStringLiteral("Gerador de Relatórios Excel"), db, parent)
{
    setObjectName(QStringLiteral("FrmRelatoriosExcel"));
    rbRelatorio = &adicionarOpcoes(QStringLiteral("Selecione o relatório"),
                                   {{QStringLiteral("Vendas"), QStringLiteral("0")},
                                    {QStringLiteral("Produtos"), QStringLiteral("1")},
                                    {QStringLiteral("Clientes"), QStringLiteral("2")},
                                    {QStringLiteral("Fornecedores"), QStringLiteral("3")},
                                    {QStringLiteral("Vendedores"), QStringLiteral("4")}},
                                   0);
    btnExecutar = consultarBotao;
    btnExecutar->setText(QStringLiteral("Carregar Dados"));
    btnGerar = excelBotao;
    btnGerar->setText(QStringLiteral("GERAR NO EXCEL"));
    btnGerar->setEnabled(false);
    imprimirBotao->hide();
    // The base form's connections from these two buttons to this object are dropped first,
    // otherwise one click would run its handlers as well as the ones connected below. Doing it
    // after the connects would remove the new ones too.
    disconnect(btnExecutar, nullptr, this, nullptr);
    disconnect(btnGerar, nullptr, this, nullptr);
    connect(btnExecutar, &QPushButton::clicked, this, &TFrmRelatoriosExcel::btnExecutarClick);
    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    // A change of option fires twice, once for the button going off and once for the one coming
    // on; only the second is acted on.
    connect(rbRelatorio->grupo, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado) mostrarPeriodo();
    });
    // modelo() stays the source and the grid sees only the proxy. Since the proxy is an identity,
    // a column number taken from modelo() can be used directly on the grid, as the header menu
    // does.
    cores_ = new CoresVendas(this, this);
    cores_->setSourceModel(&modelo());
    grade->setModel(cores_);
    // the columns the user hides, from the header's menu
    grade->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is rebuilt at each request, so it follows the columns of the report now loaded and
    // ticks those that are visible. Hiding acts on the view alone: the model handed to the export
    // keeps the column.
    connect(grade->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu(this);
        for (int c = 0; c < modelo().columnCount(); ++c) {
            QAction* a = menu.addAction(modelo().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            a->setCheckable(true);
            a->setChecked(!grade->isColumnHidden(c));
            connect(a, &QAction::toggled, this, [this, c](bool v) { grade->setColumnHidden(c, !v); });
        }
        menu.exec(grade->horizontalHeader()->mapToGlobal(p));
    });
    de->hoje();
    ate->hoje();
    mostrarPeriodo();
}

bool TFrmRelatoriosExcel::vendas() const
{
    // The null test makes this answer false while the constructor has not yet created the option
    // group.
    return rbRelatorio && rbRelatorio->valor() == QLatin1String("0");
}

void TFrmRelatoriosExcel::mostrarPeriodo()
{
    const bool v = vendas();
    de->setVisible(v);
    ate->setVisible(v);
    // The form holds no pointers to the period's labels, so they are recognised by their buddy
    // field or by their caption. A label with another caption and no buddy would stay visible.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == de || l->buddy() == ate || l->text() == u"De" || l->text() == u"Até" || l->text() == u"De:" ||
            l->text() == u"Até:")
            l->setVisible(v);
}

// The repaint is forced because the query runs in this same call, and the event loop could not
// paint "Carregando" before it ended. An exception is shown and the method goes on, so the button
// always gets its caption back and the export is enabled by the rows the model then holds.
void TFrmRelatoriosExcel::btnExecutarClick()
{
    btnExecutar->setEnabled(false);
    btnExecutar->setText(QStringLiteral("Carregando"));
    btnExecutar->repaint();
    try {
        consultarClick();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    btnGerar->setEnabled(modelo().rowCount() > 0);
    // Hiding goes by column number, and number 2 of one report is another field in the next, so
    // every column is shown again after a load.
    for (int c = 0; c < modelo().columnCount(); ++c) grade->setColumnHidden(c, false);
    grade->resizeColumnsToContents();
    alinharRodape();
    btnExecutar->setText(QStringLiteral("Carregar Dados"));
    btnExecutar->setEnabled(true);
}

std::shared_ptr<report::VisaoDados> TFrmRelatoriosExcel::consultarGrade()
{
    // The option's value, "0" to "4", is the report number. An empty date field is passed on as a
    // null QDate.
    auto dados = DadosRelatorioExcel(db(), rbRelatorio->valor().toInt(), de->data().value_or(QDate()),
                                     ate->data().value_or(QDate()));
    campos_ = dados->campos();
    return dados;
}

std::vector<relatorios::ColunaGrade> TFrmRelatoriosExcel::colunasGrade() const
{
    std::vector<relatorios::ColunaGrade> cols;
    // One column per field, in field order: corDaLinha relies on this when it uses an index in
    // campos_ as a model column. Only the three money fields of the sales report get a total.
    for (const QString& c : campos_) {
        relatorios::ColunaGrade g{c, c, {}, {}, QStringLiteral("#,##0.00"), 30};
        if (vendas() && (c == QLatin1String("Desconto") || c == QLatin1String("Sub-Total") || c == QLatin1String("TOTAL"))) {
            g.mascara = QStringLiteral("#,##0.00");
            g.resumo = report::Agregado::Soma;
        }
        cols.push_back(g);
    }
    return cols;
}

QColor TFrmRelatoriosExcel::corDaLinha(int linha) const
{
    if (!vendas()) return {};
    int coluna = -1;
    // The name is matched without regard to case. A report without the field, or a model with
    // fewer columns than campos_, gives the invalid colour, meaning the default look.
    for (int c = 0; c < campos_.size(); ++c)
        if (campos_[c].compare(QLatin1String("Lancado"), Qt::CaseInsensitive) == 0) coluna = c;
    const relatorios::ModeloGrade& m = const_cast<TFrmRelatoriosExcel*>(this)->modelo();
    if (coluna < 0 || coluna >= m.columnCount()) return {};
    const QString v = m.data(m.index(linha, coluna), Qt::DisplayRole).toString();
    if (v == QLatin1String("S")) return QColor(0xC0, 0xDC, 0xC0);
    if (v == QLatin1String("N")) return QColor(0xFF, 0x80, 0x80);
    return {};
}

QString TFrmRelatoriosExcel::btnGerarClick()
{
    QString arquivo = relatorios::areaTrabalho()->salvarComo(QStringLiteral("Exportar Dados"), QStringLiteral("Relatorio.xlsx"),
                                                             QStringLiteral("Excel (*.xlsx)"));
    if (arquivo.isEmpty()) return QString();
    const QFileInfo i(arquivo);
    // The extension is forced whatever the user typed: "loja.a.xls" has the complete base name
    // "loja.a" and becomes "loja.a.xlsx".
    arquivo = i.path() + u'/' + i.completeBaseName() + QStringLiteral(".xlsx");
    QString erro;
    // The file is opened only after a successful write; a failure shows the reason and answers an
    // empty name, the same as a cancelled dialog.
    if (!relatorios::exportarModelo(modelo(), arquivo, &erro)) {
        funcoes::Erro(QStringLiteral("Ocorreu um erro no momento de gerar o arquivo, verifique!\rErro: ") + erro);
        return QString();
    }
    relatorios::areaTrabalho()->abrir(arquivo);
    funcoes::Alerta(QStringLiteral("Arquivo Gerado com Sucesso"));
    return arquivo;
}

}  // namespace exchange
