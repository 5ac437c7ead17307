/*
 * Looks a company up by its CNPJ, shows the answer in line edits the user may correct, and turns
 * their final text into a QVariantMap. One table of editors drives layout and object names, and
 * editores_, keyed by those names, lets the look-up fill the editors and Resultado read them back.
 * The static Consultar runs the first query before the modal loop, then podeAtualizarDados decides
 * whether the caller gets the map or nothing.
 */
#include "registries/ui/dialogo_cnpj.h"

#include "registries/consultas/cnpj.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace registries {

namespace {

// The name is both the object name and the key in editores_, so Consultar and Resultado must spell
// it exactly as here: they use the pointer found without testing it. The page indexes formas, so
// it must stay within 0 to 3.
struct EditorCNPJ {
    const char* nome;
    const char* rotulo;
    int pagina;  // 0 the top, 1 "Endereço", 2 "CNAE", 3 "Informações"
};

constexpr EditorCNPJ kEditoresCNPJ[] = {
    {"EditTipo", "Tipo de Empresa", 0},   {"EditRazaoSocial", "Razão Social", 0}, {"EditAbertura", "Abertura", 0},
    {"EditFantasia", "Fantasia", 0},      {"EditEndereco", "Endereço", 1},        {"EditNumero", "Número", 1},
    {"EditComplemento", "Complemento", 1}, {"EditBairro", "Bairro", 1},           {"EditCidade", "Cidade", 1},
    {"EditUF", "UF", 1},                  {"EditCEP", "CEP", 1},                  {"EditCNAE1", "CNAE Principal", 2},
    {"EditSituacao", "Situação", 3},      {"EditEmail", "E-mail", 3},             {"EditTelefone", "Telefone", 3},
};

}  // namespace

TFrmConsultaCNPJ::TFrmConsultaCNPJ(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConsultaCNPJ"));
    setWindowTitle(QStringLiteral("Buscar Dados do Contribuinte na SEFAZ"));
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    EditCNPJ = new QLineEdit;
    EditCNPJ->setObjectName(QStringLiteral("EditCNPJ"));
    // text() drops the blanks but keeps the separators, so an empty field reads "../-" and not an
    // empty string.
    EditCNPJ->setInputMask(QStringLiteral("00.000.000/0000-00;_"));
    btnConsultar = new QPushButton(QStringLiteral("Consultar"));
    btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
    // Inside a QDialog a push button is autoDefault, and Enter on it would click it; switched off,
    // Enter can reach keyPressEvent and move the focus.
    btnConsultar->setAutoDefault(false);
    topo->addWidget(new QLabel(QStringLiteral("CNPJ")));
    topo->addWidget(EditCNPJ, 1);
    topo->addWidget(btnConsultar);
    l->addLayout(topo);
    auto* geral = new QFormLayout;
    l->addLayout(geral);
    auto* paginas = new QTabWidget;
    // Entry 0 is the form above the tabs, so the loop starts at 1 and the first title is just a
    // filler that keeps the indexes aligned.
    QFormLayout* formas[4] = {geral, nullptr, nullptr, nullptr};
    const char* titulos[] = {"", "Endereço", "CNAE", "Informações"};
    for (int i = 1; i < 4; ++i) {
        auto* w = new QWidget;
        formas[i] = new QFormLayout(w);
        paginas->addTab(w, QString::fromUtf8(titulos[i]));
    }
    for (const EditorCNPJ& e : kEditoresCNPJ) {
        auto* ed = new QLineEdit;
        ed->setObjectName(QString::fromLatin1(e.nome));
        editores_.insert(QString::fromLatin1(e.nome), ed);
        formas[e.pagina]->addRow(QString::fromUtf8(e.rotulo), ed);
    }
    auto* cnae2 = new QListWidget;
    cnae2->setObjectName(QStringLiteral("ListCNAE2"));
    formas[2]->addRow(QStringLiteral("CNAE Secundário(s)"), cnae2);
    l->addWidget(paginas);
    auto* b = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    for (QPushButton* p : {confirmar, cancelar}) p->setAutoDefault(false);
    b->addStretch();
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    l->addLayout(b);
    connect(btnConsultar, &QPushButton::clicked, this, [this] { Consultar(); });
    connect(confirmar, &QPushButton::clicked, this, [this] {
        podeAtualizarDados = true;
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        podeAtualizarDados = false;
        reject();
    });
}

// The button is restored before the result is tested, so a failed look-up can be repeated. On
// failure the editors keep their text; on success the new values overwrite corrections already
// typed.
void TFrmConsultaCNPJ::Consultar()
{
    btnConsultar->setEnabled(false);
    btnConsultar->setText(QStringLiteral("Buscando..."));
    const std::optional<DadosCNPJ> d = ConsultarCNPJ(EditCNPJ->text(), platform::caixas());
    btnConsultar->setEnabled(true);
    btnConsultar->setText(QStringLiteral("Consultar"));
    if (!d) return;
    const std::pair<const char*, QString> valores[] = {
        {"EditTipo", d->tipo},         {"EditAbertura", d->abertura},   {"EditRazaoSocial", d->nome},
        {"EditFantasia", d->fantasia}, {"EditEndereco", d->logradouro}, {"EditNumero", d->numero},
        {"EditComplemento", d->complemento}, {"EditBairro", d->bairro}, {"EditCidade", d->municipio},
        {"EditUF", d->uf},             {"EditCEP", d->cep},             {"EditSituacao", d->situacao},
        {"EditEmail", d->email},       {"EditTelefone", d->telefone}};
    for (const auto& [nome, v] : valores) editores_.value(QString::fromLatin1(nome))->setText(v);
}

// Reads the editors and not the look-up's answer, so the user's corrections win. Tipo, abertura
// and situação are shown but not copied here.
QVariantMap TFrmConsultaCNPJ::Resultado() const
{
    DadosCNPJ d;
    auto t = [this](const char* n) { return editores_.value(QString::fromLatin1(n))->text(); };
    d.nome = t("EditRazaoSocial");
    d.fantasia = t("EditFantasia");
    d.logradouro = t("EditEndereco");
    d.numero = t("EditNumero");
    d.complemento = t("EditComplemento");
    d.bairro = t("EditBairro");
    d.cep = t("EditCEP");
    d.uf = t("EditUF");
    d.municipio = t("EditCidade");
    d.telefone = t("EditTelefone");
    d.email = t("EditEmail");
    return d.Campos();
}

std::optional<QVariantMap> TFrmConsultaCNPJ::Consultar(const QString& cnpj, QWidget* parent)
{
    TFrmConsultaCNPJ f(parent);
    f.EditCNPJ->setText(cnpj);
    // The first query has to run before exec(), which returns only once the dialog is closed.
    f.show();
    f.Consultar();
    f.exec();
    if (!f.podeAtualizarDados) return std::nullopt;
    return f.Resultado();
}

void TFrmConsultaCNPJ::keyPressEvent(QKeyEvent* ev)
{
    // Enter acts like Tab and never reaches QDialog. Escape does, and is rejected there with the
    // flag still false, so nothing is handed back.
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(ev);
}

}  // namespace registries
