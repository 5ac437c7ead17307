#include "finance/receivables/ui/frm_manutencao_receber.h"

#include "cash/comprovantes.h"
#include "cash/contexto_caixa.h"
#include "finance/receivables/extrato_promissoria.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace ContasReceber {

namespace {

enum class TipoColunaManut { Texto, Data, Valor };
struct ColunaGradeManut {
    const char* titulo;
    const char* coluna;
    TipoColunaManut tipo;
};
const ColunaGradeManut kGradeManut[] = {
    {"Lançamento", "lancamento", TipoColunaManut::Texto},   {"Código", "codigo_cliente", TipoColunaManut::Texto},
    {"Cliente", "nome_cliente", TipoColunaManut::Texto},     {"Documento", "documento_vendas", TipoColunaManut::Texto},
    {"ABC", "abc", TipoColunaManut::Texto},                  {"Nota?", "possui_nota", TipoColunaManut::Texto},
    {"Emissão", "emissao", TipoColunaManut::Data},           {"Vencimento", "vencimento", TipoColunaManut::Data},
    {"Valor", "valor", TipoColunaManut::Valor},              {"Recebido", "recebido", TipoColunaManut::Texto},
    {"Data Recebto", "data_recebimento", TipoColunaManut::Data},
    {"Valor Recebido", "valor_recebido", TipoColunaManut::Valor},
    {"Últ. Recebto Parcial", "data_parc", TipoColunaManut::Data},
    {"Últ. Recebto Parcial", "valor_parc", TipoColunaManut::Valor},
    {"Histórico", "historico", TipoColunaManut::Texto},      {"Buscou Senha", "buscou_senha", TipoColunaManut::Texto}};

std::optional<QDate> dataManut(const QLineEdit* e)
{
    const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

}  // namespace

void ModeloManutencao::Carregar(const ConsultaManutencao& c)
{
    beginResetModel();
    linhas_.clear();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, c.sql, c.parametros);
    while (q.next()) {
        Linha l;
        l.chave = {q.value(QStringLiteral("lancamento")).toInt(), q.value(0).toString()};
        for (const auto& col : kGradeManut) l.valores.push_back(q.value(QString::fromLatin1(col.coluna)));
        linhas_.push_back(std::move(l));
    }
    endResetModel();
}

int ModeloManutencao::columnCount(const QModelIndex&) const { return static_cast<int>(std::size(kGradeManut)); }

int ModeloManutencao::Lancamento(int linha) const
{
    return linha >= 0 && linha < rowCount() ? linhas_[static_cast<size_t>(linha)].chave.lancamento : 0;
}

QVariant ModeloManutencao::headerData(int s, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < columnCount())
        return QString::fromUtf8(kGradeManut[s].titulo);
    return QAbstractTableModel::headerData(s, o, role);
}

QVariant ModeloManutencao::data(const QModelIndex& i, int role) const
{
    if (!i.isValid()) return {};
    const auto& l = linhas_[static_cast<size_t>(i.row())];
    const QVariant v = l.valores[static_cast<size_t>(i.column())];
    const auto tipo = kGradeManut[i.column()].tipo;
    if (role == Qt::BackgroundRole)
        return l.valores[9].toString() == QLatin1String("S") ? QColor(0xC0, 0xDC, 0xC0) : QColor(0xFF, 0xC6, 0x8C);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (v.isNull()) return QString();
    if (tipo == TipoColunaManut::Data) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (tipo == TipoColunaManut::Valor) return Currency::fromString(v.toString()).toStringBR(2, role == Qt::DisplayRole);
    return v.toString();
}

Qt::ItemFlags ModeloManutencao::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (!i.isValid()) return f;
    const bool recebida = linhas_[static_cast<size_t>(i.row())].valores[9].toString() == QLatin1String("S");
    if (ColunaEditavel(QString::fromLatin1(kGradeManut[i.column()].coluna), receberPeloManutencao, recebida))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloManutencao::setData(const QModelIndex& i, const QVariant& v, int role)
{
    if (role != Qt::EditRole || !i.isValid()) return false;
    const auto& col = kGradeManut[i.column()];
    const QString texto = v.toString().trimmed();
    QVariant valor = texto.isEmpty() ? QVariant() : QVariant(texto.toUpper());
    if (!texto.isEmpty() && col.tipo == TipoColunaManut::Data) {
        const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
            funcoes::Alerta(QStringLiteral("Data inválida em \"%1\" !").arg(QString::fromUtf8(col.titulo)));
            return false;
        }
        valor = d;
    } else if (!texto.isEmpty() && col.tipo == TipoColunaManut::Valor) {
        bool ok = false;
        const Currency c = Currency::fromString(texto, &ok);
        if (!ok) {
            funcoes::Alerta(QStringLiteral("Valor inválido em \"%1\" !").arg(QString::fromUtf8(col.titulo)));
            return false;
        }
        valor = c.toString(2);
    } else if (QLatin1String(col.coluna) == QLatin1String("codigo_cliente") ||
               QLatin1String(col.coluna) == QLatin1String("documento_vendas")) {
        bool ok = texto.isEmpty();
        if (!ok) texto.toInt(&ok);
        if (!ok) {
            funcoes::Alerta(QStringLiteral("Digite apenas números em \"%1\" !").arg(QString::fromUtf8(col.titulo)));
            return false;
        }
    }
    if (valor.isNull()) valor = QVariant(QMetaType(QMetaType::QString));
    auto& l = linhas_[static_cast<size_t>(i.row())];
    try {
        const auto nova = GravarCelula(db_, l.chave, QString::fromLatin1(col.coluna), valor);
        if (!nova) {
            if (recusada) recusada(kLinhaAlterada);
            return false;
        }
        l.chave.versao = *nova;
        // The row as written (the code's name and a "Recebido" back to 'N' change other columns).
        QSqlQuery q(db_);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        funcoes::Executa(q, QStringLiteral("SELECT * FROM receber WHERE lancamento = :pLanc"),
                         {{QStringLiteral(":pLanc"), l.chave.lancamento}});
        if (q.next())
            for (size_t c = 0; c < std::size(kGradeManut); ++c)
                l.valores[c] = q.value(QString::fromLatin1(kGradeManut[c].coluna));
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
    emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
    return true;
}

TFrmManutencaoContasReceber::TFrmManutencaoContasReceber(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmManutencaoContasReceber"));
    setWindowTitle(QStringLiteral("Manutenção De Contas A Receber"));
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    Ini = new QLineEdit(hoje.addDays(-7).toString(QStringLiteral("dd/MM/yyyy")), this);
    Fim = new QLineEdit(hoje.toString(QStringLiteral("dd/MM/yyyy")), this);
    for (QLineEdit* e : {Ini, Fim}) e->setInputMask(QStringLiteral("99/99/9999;_"));
    filtro = new QButtonGroup(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Período"), this));
    topo->addWidget(Ini);
    topo->addWidget(Fim);
    int id = 0;
    for (const char* t : {"Todas", "Receber", "Recebidas"}) {
        auto* r = new QRadioButton(QString::fromLatin1(t), this);
        filtro->addButton(r, id++);
        topo->addWidget(r);
    }
    filtro->button(1)->setChecked(true);
    incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), this);
    excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), this);
    imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    topo->addStretch();
    topo->addWidget(incluir);
    topo->addWidget(excluir);
    topo->addWidget(imprimir);
    GridReceber = new QTableView(this);
    modelo = new ModeloManutencao(db, this);
    modelo->receberPeloManutencao =
        funcoes::ValorSQL(QStringLiteral("SELECT receber_pelo_manutencao FROM parametros_caixa WHERE estacao = :pEst"),
                          {{QStringLiteral(":pEst"), funcoes::NumeroEstacao()}}, db)
            .toBool();
    modelo->recusada = [this](const QString& m) {
        funcoes::Alerta(m);
        AbrirQuery();
    };
    GridReceber->setModel(modelo);
    GridReceber->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(GridReceber, 1);
    connect(Ini, &QLineEdit::editingFinished, this, &TFrmManutencaoContasReceber::AbrirQuery);
    connect(Fim, &QLineEdit::editingFinished, this, &TFrmManutencaoContasReceber::AbrirQuery);
    connect(filtro, &QButtonGroup::idClicked, this, [this] { AbrirQuery(); });
    connect(incluir, &QPushButton::clicked, this, &TFrmManutencaoContasReceber::IncluirClick);
    connect(excluir, &QPushButton::clicked, this, &TFrmManutencaoContasReceber::ExcluirClick);
    connect(imprimir, &QPushButton::clicked, this, &TFrmManutencaoContasReceber::ImprimirClick);
    AbrirQuery();
}

void TFrmManutencaoContasReceber::AbrirQuery()
{
    modelo->Carregar(SqlListagem(dataManut(Ini), dataManut(Fim), static_cast<FiltroReceber>(filtro->checkedId())));
    if (modelo->rowCount() > 0) GridReceber->setCurrentIndex(modelo->index(modelo->rowCount() - 1, 1));
}

void TFrmManutencaoContasReceber::IncluirClick()
{
    const int lanc = IncluirReceber(db_, funcoes::NumeroEstacao());
    AbrirQuery();
    for (int r = 0; r < modelo->rowCount(); ++r)
        if (modelo->Lancamento(r) == lanc) {
            GridReceber->setCurrentIndex(modelo->index(r, 1));
            GridReceber->edit(modelo->index(r, 1));
            return;
        }
    funcoes::Aviso(QStringLiteral("Lançamento %1 incluído; ele não está no período listado.").arg(lanc));
}

void TFrmManutencaoContasReceber::ExcluirClick()
{
    const int lanc = modelo->Lancamento(GridReceber->currentIndex().row());
    if (lanc == 0) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    try {
        ExcluirReceber(db_, lanc);
    } catch (const EManutencaoRecusada& e) {
        funcoes::Alerta(QString::fromUtf8(e.what()));
        return;
    }
    AbrirQuery();
}

void TFrmManutencaoContasReceber::ImprimirClick()
{
    const int lanc = modelo->Lancamento(GridReceber->currentIndex().row());
    if (lanc == 0) return;
    const auto caixa = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db_);
    const auto dados =
        LerExtratoReceber(db_, lanc, caixa.Texto(QStringLiteral("extrato_cliente")).trimmed().toUpper() == QLatin1String("I"));
    if (!dados) return;
    UFuncoesCaixa::ConfigComprovante cfg;
    cfg.porta = caixa.Texto(QStringLiteral("porta"));
    const EmpresaExtrato empresa{UFuncoesCaixa::EmpresaComprovante::Ler(db_),
                                 UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db_)
                                     .Texto(QStringLiteral("emitente_cnpj"))};
    const bool cortar = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_vendas"), db_)
                            .Texto(QStringLiteral("cortar_papel"))
                            .trimmed()
                            .toUpper() == QLatin1String("S");
    UFuncoesCaixa::ImprimirComprovante(windowTitle(), ExtratoPromissoria(cfg, empresa, *dados, cortar),
                                       caixa.Logico(QStringLiteral("seta_impressora_padrao")),
                                       caixa.Texto(QStringLiteral("outra_impressora")));
}

void TFrmManutencaoContasReceber::keyPressEvent(QKeyEvent* e)
{
    // A cell's editor is a child of the grid that has the focus.
    QWidget* foco = QApplication::focusWidget();
    const bool editando = foco && foco != GridReceber && GridReceber->isAncestorOf(foco);
    if (e->key() == Qt::Key_Escape && !editando) close();
    else if (e->key() == Qt::Key_F2) IncluirClick();
    else if (e->key() == Qt::Key_F3) ExcluirClick();
    else QWidget::keyPressEvent(e);
}

}  // namespace ContasReceber
