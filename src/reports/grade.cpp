#include "grade.h"

#include "platform/report/expressao.h"
#include "shell/mensagens.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace report;

namespace relatorios {

void ModeloGrade::definir(std::shared_ptr<VisaoDados> dados, std::vector<ColunaGrade> colunas, const QString& campoGrupo)
{
    beginResetModel();
    dados_ = std::move(dados);
    colunas_ = std::move(colunas);
    linhas_.clear();
    grupos_.clear();
    const int n = dados_ ? dados_->quantidade() : 0;
    int inicio = 0;
    for (int i = 0; i < n; ++i) {
        linhas_.push_back(Linha{i, -1});
        const bool fimGrupo = !campoGrupo.isEmpty()
            && (i + 1 == n || dados_->valor(i, campoGrupo) != dados_->valor(i + 1, campoGrupo));
        if (fimGrupo) {
            grupos_.emplace_back(inicio, i + 1);
            linhas_.push_back(Linha{-1, int(grupos_.size()) - 1});
            inicio = i + 1;
        }
    }
    endResetModel();
}

QString ModeloGrade::resumo(const ColunaGrade& c, int de, int ate) const
{
    if (!c.resumo || !dados_) return {};
    Totalizador s;
    for (int i = de; i < ate; ++i) {
        if (*c.resumo == Agregado::Contagem) { ++s.contagem; continue; }
        if (auto d = decimalDe(dados_->valor(i, c.campo))) s.somar(*d);
    }
    switch (*c.resumo) {
    case Agregado::Contagem: return formatarNumero(Decimal::fromInt(s.contagem), c.mascaraResumo);
    case Agregado::Soma: return formatarNumero(s.soma, c.mascaraResumo);
    case Agregado::Media: return formatarNumero(s.media(), c.mascaraResumo);
    }
    return {};
}

QString ModeloGrade::rodape(int coluna) const
{
    return resumo(colunas_[size_t(coluna)], 0, dados_ ? dados_->quantidade() : 0);
}

QVariant ModeloGrade::data(const QModelIndex& i, int role) const
{
    if (!i.isValid()) return {};
    const Linha& l = linhas_[size_t(i.row())];
    const ColunaGrade& c = colunas_[size_t(i.column())];
    if (role == Qt::DisplayRole) {
        if (l.grupo >= 0) return resumo(c, grupos_[size_t(l.grupo)].first, grupos_[size_t(l.grupo)].second);
        const QVariant v = dados_->valor(l.dado, c.campo);
        if (c.mascara.isEmpty()) return textoDe(v);
        // a date column's format is the day's ("dd/MM/yyyy"), never the database's ISO text
        if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(c.mascara);
        if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().toString(c.mascara);
        return formatarNumero(v, c.mascara);
    }
    // the value itself (an exact amount, a date) for a sheet: numbers stay numbers
    if (role == Qt::EditRole && l.grupo < 0) return dados_->valor(l.dado, c.campo);
    if (role == Qt::FontRole && l.grupo >= 0) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role == Qt::TextAlignmentRole && !c.mascara.isEmpty()) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloGrade::headerData(int s, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < int(colunas_.size())) return colunas_[size_t(s)].legenda;
    return QAbstractTableModel::headerData(s, o, role);
}

GridReportForm::GridReportForm(const QString& caption, QSqlDatabase db, QWidget* parent) : ReportForm(caption, db, parent)
{
    confirmar->hide();
    consultarBotao = new QPushButton(QStringLiteral("Consultar"), this);
    imprimirBotao = new QPushButton(QStringLiteral("Imprimir"), this);
    excelBotao = new QPushButton(QStringLiteral("Excel"), this);
    botoes()->insertWidget(1, consultarBotao);
    botoes()->insertWidget(2, imprimirBotao);
    botoes()->insertWidget(3, excelBotao);
    grade = new QTableView(this);
    grade->setModel(&modelo_);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rodape = new QTableView(this);
    modeloRodape_ = new QStandardItemModel(this);
    rodape->setModel(modeloRodape_);
    rodape->horizontalHeader()->hide();
    rodape->setMaximumHeight(rodape->verticalHeader()->defaultSectionSize() + 4);
    rodape->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // each sum under its own column: the footer follows the grid's widths, hidden columns and scroll
    rodape->verticalHeader()->setFixedWidth(grade->verticalHeader()->sizeHint().width());
    rodape->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int c, int, int largura) { rodape->setColumnWidth(c, largura); });
    connect(grade->horizontalScrollBar(), &QScrollBar::valueChanged, rodape->horizontalScrollBar(), &QScrollBar::setValue);
    auto* v = static_cast<QVBoxLayout*>(layout());
    v->insertWidget(1, grade, 1);
    v->insertWidget(2, rodape);
    connect(consultarBotao, &QPushButton::clicked, this, &GridReportForm::consultarClick);
    connect(imprimirBotao, &QPushButton::clicked, this, &GridReportForm::imprimirClick);
    connect(excelBotao, &QPushButton::clicked, this, &GridReportForm::excelClick);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void GridReportForm::alinharRodape()
{
    rodape->verticalHeader()->setFixedWidth(grade->verticalHeader()->width());
    rodape->setWordWrap(false);
    const QFontMetrics fm(rodape->font());
    for (int c = 0; c < modeloRodape_->columnCount(); ++c) {
        rodape->setColumnHidden(c, grade->isColumnHidden(c));
        // a column is as wide as its sum too
        const int soma = fm.horizontalAdvance(modeloRodape_->item(0, c) ? modeloRodape_->item(0, c)->text() : QString()) + 12;
        if (!grade->isColumnHidden(c) && grade->columnWidth(c) < soma) grade->setColumnWidth(c, soma);
        rodape->setColumnWidth(c, grade->columnWidth(c));
    }
    rodape->horizontalScrollBar()->setValue(grade->horizontalScrollBar()->value());
}

void GridReportForm::consultarClick()
{
    if (!validarAntes()) return;
    if (temPeriodo() && (!de->data() || !ate->data())) {
        funcoes::Alerta(mensagemPeriodo);
        (de->data() ? ate : de)->setFocus();
        return;
    }
    if (!validar()) return;
    auto dados = consultarGrade();
    modelo_.definir(dados, colunasGrade(), campoGrupo());
    modeloRodape_->clear();
    modeloRodape_->setColumnCount(modelo_.columnCount());
    QList<QStandardItem*> itens;
    for (int c = 0; c < modelo_.columnCount(); ++c) itens << new QStandardItem(modelo_.rodape(c));
    modeloRodape_->appendRow(itens);
    alinharRodape();
    if ((!dados || dados->quantidade() == 0) && !mensagemSemRegistros().isEmpty()) funcoes::Alerta(mensagemSemRegistros());
}

std::unique_ptr<Relatorio> relatorioDaGrade(const ModeloGrade& modelo, const QString& titulo)
{
    // the grid as shown: A4 landscape, 12.7 mm margins, header and footer areas of 7.951 mm,
    // captions shaded grey, shrunk to the page width
    auto r = std::make_unique<Relatorio>();
    r->titulo = titulo;
    r->papel = Papel::a4(true);
    r->papel.margens(12.7, 12.7, 12.7, 12.7);
    const double largura = mm(297 - 2 * 12.7);
    const auto& cols = modelo.colunas();
    double total = 0;
    for (const auto& c : cols) total += mm(c.larguraMm);
    const double escala = total > largura ? largura / total : 1.0;
    const Fonte fonte = Fonte::arial(std::max(4.0, 8 * escala));
    const Fonte negrito = Fonte::arial(std::max(4.0, 8 * escala), true);
    const double h = alturaLinha(fonte) + 2;
    auto dados = std::make_shared<VisaoDados>(QStringList{QStringLiteral("grupo")} + [&] {
        QStringList n;
        for (int c = 0; c < int(cols.size()); ++c) n << QStringLiteral("c%1").arg(c);
        return n;
    }());
    for (int l = 0; l < modelo.rowCount(); ++l) {
        QVector<QVariant> linha{modelo.ehRodapeGrupo(l)};
        for (int c = 0; c < int(cols.size()); ++c) linha << modelo.data(modelo.index(l, c), Qt::DisplayRole);
        dados->adicionar(linha);
    }
    r->setDados(dados);
    Banda& cab = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("titulo"), mm(7.951));
    cab.texto(QStringLiteral("titulo"), QRectF(0, 0, largura, mm(6)), r->titulo, Fonte::arial(11, true), Alinhamento::Centro);
    // a caption wider than its column takes two lines (the caption row grows), then the narrow face
    // or a smaller size
    bool duasLinhas = false;
    for (const auto& c : cols) duasLinhas = duasLinhas || larguraTexto(c.legenda, negrito) > mm(c.larguraMm) * escala - 2 + 1e-6;
    const double hLegenda = duasLinhas ? 2 * alturaLinha(negrito) + 2 : h;
    Banda& leg = r->adicionarBanda(PapelBanda::CabecalhoColunas, QStringLiteral("legendas"), hLegenda);
    Banda& det = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("linha"), h);
    Banda& rod = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("rodape"), h);
    double x = 0;
    for (int c = 0; c < int(cols.size()); ++c) {
        const double w = mm(cols[size_t(c)].larguraMm) * escala;
        const Alinhamento a = cols[size_t(c)].mascara.isEmpty() ? Alinhamento::Esquerda : Alinhamento::Direita;
        leg.retangulo(QStringLiteral("sombra%1").arg(c), QRectF(x, 0, w, hLegenda), 0.5, QColor(0xC0, 0xC0, 0xC0));
        ajustarTexto(leg.texto(QStringLiteral("legenda%1").arg(c), QRectF(x + 1, 1, w - 2, hLegenda - 2), cols[size_t(c)].legenda, negrito, a),
                     std::min(6.0, negrito.pontos));
        Item& cel = det.campo(QStringLiteral("celula%1").arg(c), QRectF(x + 1, 1, w - 2, h - 2), QStringLiteral("c%1").arg(c), fonte, a);
        cel.antesImprimir = [](ContextoItem& ctx) {
            if (ctx.campo(QStringLiteral("grupo")).toBool()) ctx.fundo = QColor(0xE8, 0xE8, 0xE8);
        };
        rod.texto(QStringLiteral("resumo%1").arg(c), QRectF(x + 1, 1, w - 2, h - 2), modelo.rodape(c), negrito, a);
        x += w;
    }
    Banda& pe = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("pagina"), mm(7.951));
    pe.campo(QStringLiteral("pagina"), QRectF(0, mm(2), largura, mm(5)), QStringLiteral("Report.CurrentPage+'/'+Report.TotalPages"),
             Fonte::arial(8), Alinhamento::Centro);
    return r;
}

std::unique_ptr<Relatorio> GridReportForm::relatorio()
{
    return relatorioDaGrade(modelo_, tituloImpressao.isEmpty() ? windowTitle() : tituloImpressao);
}

void GridReportForm::imprimirClick()
{
    auto r = relatorio();
    report::ConfiguracaoSaida cfg = saida;
    cfg.mostraSetup = false;
    ultimoResultado = report::executar(*r, cfg);
    if (!ultimoResultado.erro.isEmpty()) funcoes::Erro(ultimoResultado.erro);
}

void GridReportForm::excelClick()
{
    exportadorGrade()->ExportarGridXLSX(modelo_, windowTitle() + QStringLiteral(".xlsx"), platform::caixas());
}

}  // namespace relatorios
