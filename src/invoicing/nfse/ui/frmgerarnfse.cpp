/*
 * Builds a form of two tabs, fills it from one settings group and, on confirmation, turns the
 * widgets into the options of nfse::GerarArquivoRps. A confirmation first stores the
 * configuration, then gathers the options, runs the generator and shows its result as a series of
 * messages. The settings keep the choice between period and number, but neither the dates nor the
 * number bounds, so these start afresh with each form. Several values travel by position alone:
 * the combo index and the eight place fields must keep their order in loading, saving and
 * gathering.
 */
#include "invoicing/nfse/ui/frmgerarnfse.h"

#include "platform/exception.h"
#include "platform/settings.h"
#include "shell/mensagens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kGrupoNfp = QStringLiteral("PS_NFP");
// Keys, labels and local_ share one index, which is also the position in OpcoesRps::localServico.
// Moving an entry here without moving its label puts a value under the wrong caption and in the
// wrong slot of the options.
const char* const kChavesLocalNfp[8] = {"LocalTipoLogradouro", "LocalLogradouro", "LocalNumero", "LocalComplemento",
                                        "LocalBairro", "LocalCidade", "LocalUF", "LocalCEP"};
const char* const kRotulosLocalNfp[8] = {"Tipo Logradouro", "Logradouro", "Número", "Complemento", "Bairro", "Cidade", "UF", "CEP"};

// With padrao left out the default is an invalid QVariant, whose toString() is empty, so a text
// field without a stored value starts blank.
QVariant lerNfp(const char* chave, const QVariant& padrao = {}) { return platform::Settings::value(kGrupoNfp, QLatin1String(chave), padrao); }

}  // namespace

TFrmGerarNFse::TFrmGerarNFse(QSqlDatabase db, QString cnpjEmitente, Currency aliquotaIss, QWidget* parent)
    : QWidget(parent), db_(std::move(db)), cnpj_(std::move(cnpjEmitente)), aliquota_(aliquotaIss)
{
    setWindowTitle(QStringLiteral("Gerar NFSe"));
    auto* raiz = new QVBoxLayout(this);
    paginas_ = new QTabWidget(this);
    raiz->addWidget(paginas_);

    auto* gerar = new QWidget(paginas_);
    auto* lg = new QFormLayout(gerar);
    periodo_ = new QRadioButton(QStringLiteral("Período"), gerar);
    numero_ = new QRadioButton(QStringLiteral("Número"), gerar);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(periodo_);
    opcoes->addWidget(numero_);
    lg->addRow(QStringLiteral("Gerar Notas"), opcoes);
    dataIni_ = new QDateEdit(QDate::currentDate(), gerar);
    dataFim_ = new QDateEdit(QDate::currentDate(), gerar);
    for (QDateEdit* d : {dataIni_, dataFim_}) d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lg->addRow(QStringLiteral("De"), dataIni_);
    lg->addRow(QStringLiteral("Até"), dataFim_);
    nIni_ = new QSpinBox(gerar);
    nFim_ = new QSpinBox(gerar);
    // A QSpinBox stops at 99 unless told otherwise, and setValue() clamps silently: without this
    // range SelecionarNota(1500) would select invoice 99.
    for (QSpinBox* s : {nIni_, nFim_}) s->setRange(0, 999999999);
    lg->addRow(QStringLiteral("De"), nIni_);
    lg->addRow(QStringLiteral("Até"), nFim_);
    paginas_->addTab(gerar, QStringLiteral("Gerar"));

    auto* config = new QWidget(paginas_);
    auto* lc = new QFormLayout(config);
    nomeArq_ = new QLineEdit(config);
    // The folder changes through the "Caminho" button's directory dialog, not by typing.
    nomeArq_->setReadOnly(true);
    auto* caminho = new QPushButton(QStringLiteral("Caminho"), config);
    auto* linhaPasta = new QHBoxLayout;
    linhaPasta->addWidget(nomeArq_);
    linhaPasta->addWidget(caminho);
    lc->addRow(QStringLiteral("Pasta"), linhaPasta);
    tipoTrib_ = new QComboBox(config);
    // The order carries meaning: opcoes() sends index + 1, which matches the number in each
    // caption, and index 3 decides whether the adhesion date is shown.
    tipoTrib_->addItems({QStringLiteral("1 - Tributado"), QStringLiteral("2 - Isenção / Imunidade"), QStringLiteral("3 - Suspensão"),
                         QStringLiteral("4 - Simples Nacional"), QStringLiteral("5 - ISS Fixo"), QStringLiteral("6 - Isenção Parcial")});
    lc->addRow(QStringLiteral("Tipo de Tributação do Prestador"), tipoTrib_);
    adesao_ = new QDateEdit(config);
    adesao_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lc->addRow(QStringLiteral("Data Adesão Simples Nacional"), adesao_);
    for (int i = 0; i < 8; ++i) {
        local_[i] = new QLineEdit(lerNfp(kChavesLocalNfp[i]).toString(), config);
        lc->addRow(QString::fromUtf8(kRotulosLocalNfp[i]), local_[i]);
    }
    paginas_->addTab(config, QStringLiteral("Configurações"));

    auto* botoes = new QHBoxLayout;
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    botoes->addStretch();
    botoes->addWidget(confirmar_);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);

    // Stored values go in before the signals are connected, so the row visibility is set by hand
    // further down.
    nomeArq_->setText(lerNfp("Pasta").toString());
    (lerNfp("Opcao", 0).toInt() == 1 ? numero_ : periodo_)->setChecked(true);
    // The setting holds the index from 0, not the caption's number. The clamp keeps a stray value
    // on a real item: a stored 9 selects index 5, and -1 selects index 0.
    tipoTrib_->setCurrentIndex(std::clamp(lerNfp("TipoTributacao", 0).toInt(), 0, 5));
    adesao_->setDate(lerNfp("DataAdesaoSimples", QDate::currentDate()).toDate());
    // Hides the whole row, caption included, of the bounds not in use. Hidden widgets keep their
    // values.
    auto mostrar = [this, lg] {
        const bool n = numero_->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(dataIni_), static_cast<QWidget*>(dataFim_)}) lg->setRowVisible(w, !n);
        for (QWidget* w : {static_cast<QWidget*>(nIni_), static_cast<QWidget*>(nFim_)}) lg->setRowVisible(w, n);
    };
    auto simples = [this, lc] { lc->setRowVisible(adesao_, tipoTrib_->currentIndex() == 3); };
    // One connection is enough: the two radio buttons share a parent and exclude each other, so
    // choosing either one toggles numero_.
    connect(numero_, &QRadioButton::toggled, this, mostrar);
    connect(tipoTrib_, &QComboBox::currentIndexChanged, this, simples);
    mostrar();
    simples();
    connect(caminho, &QPushButton::clicked, this, [this] {
        const QString d = QFileDialog::getExistingDirectory(this, QStringLiteral("Caminho onde será salvo"), nomeArq_->text());
        // A cancelled dialog returns an empty string, and the folder already chosen stays.
        if (!d.isEmpty()) nomeArq_->setText(d);
    });
    connect(confirmar_, &QPushButton::clicked, this, [this] { confirmarClick(); });
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmGerarNFse::SelecionarNota(int numero)
{
    numero_->setChecked(true);
    nIni_->setValue(numero);
    nFim_->setValue(numero);
}

// Both the dates and the number bounds are filled in whatever the choice; porNumero tells the
// generator which pair applies. The adhesion date is likewise sent even while its row is hidden.
nfse::OpcoesRps TFrmGerarNFse::opcoes() const
{
    nfse::OpcoesRps o;
    o.porNumero = numero_->isChecked();
    o.numeroInicial = nIni_->value();
    o.numeroFinal = nFim_->value();
    o.dataInicial = dataIni_->date();
    o.dataFinal = dataFim_->date();
    o.pasta = nomeArq_->text().trimmed();
    // From index to the caption's number: "4 - Simples Nacional" is index 3 and goes out as 4.
    o.tipoTributacao = tipoTrib_->currentIndex() + 1;
    o.adesaoSimples = adesao_->date();
    o.cnpjEmitente = cnpj_;
    o.aliquotaIssEmitente = aliquota_;
    for (int i = 0; i < 8; ++i) o.localServico[static_cast<size_t>(i)] = local_[static_cast<size_t>(i)]->text().trimmed();
    o.pastaDados = platform::dataDir();
    return o;
}

// Writes what the constructor reads back, so both must agree on keys and forms. The tax type is
// stored as the plain index, without the + 1 of opcoes(); storing 4 for "4 - Simples Nacional"
// would reopen the form on "5 - ISS Fixo".
void TFrmGerarNFse::salvarConfiguracoes() const
{
    platform::Settings::setValue(kGrupoNfp, QStringLiteral("Pasta"), nomeArq_->text());
    platform::Settings::setValue(kGrupoNfp, QStringLiteral("Opcao"), numero_->isChecked() ? 1 : 0);
    platform::Settings::setValue(kGrupoNfp, QStringLiteral("TipoTributacao"), tipoTrib_->currentIndex());
    platform::Settings::setValue(kGrupoNfp, QStringLiteral("DataAdesaoSimples"), adesao_->date());
    for (int i = 0; i < 8; ++i) platform::Settings::setValue(kGrupoNfp, QLatin1String(kChavesLocalNfp[i]), local_[static_cast<size_t>(i)]->text());
}

// The button stays disabled while the generator and its messages run. Settings are saved before
// the run, so a refusal or an Exception does not lose what was entered.
void TFrmGerarNFse::confirmarClick()
{
    confirmar_->setEnabled(false);
    salvarConfiguracoes();
    try {
        const nfse::ResultadoRps r = nfse::GerarArquivoRps(db_, opcoes(), QDateTime::currentDateTime());
        // A refusal ends the run with its own message. When it concerns the folder, page 1 comes
        // to the front, since the folder field sits there.
        if (!r.recusa.isEmpty()) {
            funcoes::Alerta(r.recusa);
            if (r.foco == QLatin1String("Caminho")) paginas_->setCurrentIndex(1);
        } else {
            // From here the run counts as done: invalid documents and problem invoices are
            // reported one after the other, and the closing message appears after them all the
            // same.
            if (!r.documentosInvalidos.isEmpty()) funcoes::Aviso(r.documentosInvalidos.join(QLatin1Char('\n')));
            if (!r.problemas.isEmpty()) {
                funcoes::Aviso(QStringLiteral("NOTAS QUE  NÃO FORAM (OU ESTAO COM PROBLEMAS) PARA O LAYOUT, FAVOR verifica-LAS\r") +
                               r.problemas.join(QLatin1Char('\r')));
                // The list of problems has a file of its own; either the error about it or its
                // name is shown.
                if (!r.erroProblemas.isEmpty()) funcoes::Erro(r.erroProblemas);
                else funcoes::Alerta(QStringLiteral("arquivo criado com o seguinte  nome :") + r.arquivoProblemas);
            }
            funcoes::Aviso(QStringLiteral("Arquivo gerado !"));
        }
    } catch (const Exception& e) {
        funcoes::Erro(e.Message());
    }
    confirmar_->setEnabled(true);
}
