#include "shell/ui/frmselecionarcertificado.h"

#include "platform/settings.h"
#include "shell/ui/modal.h"
#include "shell/ui/tgrade.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kGrupo = QStringLiteral("SelecionarCertificado");
}

TFrmSelecionarCertificado::TFrmSelecionarCertificado(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Selecionar certificado digital"));
    resize(platform::Settings::value(kGrupo, QStringLiteral("Width"), 802).toInt(),
           platform::Settings::value(kGrupo, QStringLiteral("Height"), 464).toInt());
    auto* l = new QVBoxLayout(this);
    auto* banda = new QLabel(QStringLiteral("Certificados disponíveis"));
    banda->setAlignment(Qt::AlignCenter);
    l->addWidget(banda);
    pesquisa = new QLineEdit;
    pesquisa->setPlaceholderText(QStringLiteral("Digite o texto para pesquisar..."));
    l->addWidget(pesquisa);
    modelo = new QStandardItemModel(0, 5, this);
    const QStringList colunas = {QStringLiteral("Num. Série"), QStringLiteral("Razão Social"), QStringLiteral("CNPJ"),
                                 QStringLiteral("Validade"), QStringLiteral("Certificadora")};
    modelo->setHorizontalHeaderLabels(colunas);
    grade = new TGrade;
    grade->setModel(modelo);
    grade->setFormato(3, {TipoColuna::Data, QStringLiteral("dd/mm/yyyy")});
    grade->setLinhaFiltroVisivel(true);
    QTableView* v = grade->view();
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    const int larguras[] = {220, 250, 120, 80, 150};
    for (int c = 0; c < 5; ++c)
        v->horizontalHeader()->resizeSection(c, larguras[c]);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    l->addWidget(grade, 1);
    auto* vazio = new QLabel(QStringLiteral("<Nenhum registro encontrado>"));
    vazio->setAlignment(Qt::AlignCenter);
    l->addWidget(vazio);
    auto atualizarVazio = [this, vazio] { vazio->setVisible(grade->proxy()->rowCount() == 0); };
    connect(grade->proxy(), &QAbstractItemModel::rowsInserted, this, atualizarVazio);
    connect(grade->proxy(), &QAbstractItemModel::rowsRemoved, this, atualizarVazio);
    connect(grade->proxy(), &QAbstractItemModel::modelReset, this, atualizarVazio);
    connect(grade->proxy(), &QAbstractItemModel::layoutChanged, this, atualizarVazio);
    connect(pesquisa, &QLineEdit::textChanged, this, [this](const QString& t) { grade->setPesquisa(t); });
    l->addLayout(funcoes::BotoesConfirmarCancelar(*this));
    connect(v, &QTableView::doubleClicked, this, &QDialog::accept);
    atualizarVazio();
}

TFrmSelecionarCertificado::~TFrmSelecionarCertificado() = default;

void TFrmSelecionarCertificado::preencher(const std::vector<CertificadoDisponivel>& certificados)
{
    modelo->removeRows(0, modelo->rowCount());
    for (const CertificadoDisponivel& c : certificados) {
        auto* validade = new QStandardItem;
        validade->setData(c.validade, Qt::DisplayRole);
        modelo->appendRow({new QStandardItem(c.numeroSerie), new QStandardItem(c.razaoSocial), new QStandardItem(c.cnpj),
                           validade, new QStandardItem(c.certificadora)});
    }
    grade->view()->sortByColumn(1, Qt::AscendingOrder);
    if (modelo->rowCount() > 0)
        grade->view()->selectRow(0);
}

QString TFrmSelecionarCertificado::serieEscolhida() const
{
    const int r = grade->linhaDaFonte(grade->view()->currentIndex());
    if (r < 0)
        return {};
    return grade->modelo()->index(r, 0).data().toString();
}

void TFrmSelecionarCertificado::done(int r)
{
    platform::Settings::setValue(kGrupo, QStringLiteral("Width"), width());
    platform::Settings::setValue(kGrupo, QStringLiteral("Height"), height());
    QDialog::done(r);
}

namespace funcoes {

void BuscarCertificadoDigital(const FonteCertificados& fonte, QString& numeroSerie)
{
    numeroSerie.clear();
    TFrmSelecionarCertificado f;
    f.preencher(CertificadosSelecionaveis(fonte ? fonte() : std::vector<CertificadoDisponivel>{}, QDate::currentDate()));
    if (ExecutarModal(f) == QDialog::Accepted)
        numeroSerie = f.serieEscolhida();
}

}  // namespace funcoes
