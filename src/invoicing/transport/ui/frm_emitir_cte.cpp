#include "invoicing/transport/ui/frm_emitir_cte.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace transportdesk {

namespace {

// The window's fields: name (a column of cte, or a field of its own), caption.
struct CampoJanela {
    const char* nome;
    const char* rotulo;
};
const CampoJanela kCampos[] = {
    {"numero", "Número"},
    {"rntrc", "RNTRC / ANTT"},
    {"data_previsao", "Previsão de Entrega"},
    {"numero_averbacao_seguro", "Averbação do Seguro"},
    {"produto_predominante", "Produto Predominante da carga"},
    {"un_carga", "UN. Carga:"},
    {"tipo_medida", "Tipo Medida"},
    {"qtd_carga", "Quantidade"},
    {"chave_nfe", "Chave da NFe"},
    {"codigo_remetente", "Remetente"},
    {"codigo_destinatario", "Destinatário"},
};

}  // namespace

TFrmEmitirCTe::TFrmEmitirCTe(QSqlDatabase db, nfedesk::Trabalhador<MesaTransporte>& trabalhador, QWidget* parent)
    : QWidget(parent), m_entrada(db), m_trabalhador(trabalhador)
{
    setWindowTitle(QStringLiteral("Emissão de CTe (Conhecimento de Transporte Eletrônico)"));
    auto* raiz = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    m_novo = new QPushButton(QStringLiteral("Novo CTe - [F2]"), this);
    m_alterar = new QPushButton(QStringLiteral("Alterar - [F3]"), this);
    m_salvar = new QPushButton(QStringLiteral("Salvar e Gerar - [F4]"), this);
    for (QPushButton* b : {m_novo, m_alterar, m_salvar}) botoes->addWidget(b);
    botoes->addStretch();
    raiz->addLayout(botoes);
    auto* grupo = new QGroupBox(QStringLiteral("Geral"), this);
    auto* form = new QFormLayout(grupo);
    for (const CampoJanela& c : kCampos) {
        auto* e = new QLineEdit(grupo);
        e->setObjectName(QString::fromLatin1(c.nome));
        form->addRow(QString::fromUtf8(c.rotulo), e);
        m_campos.emplace_back(QString::fromLatin1(c.nome), e);
    }
    Campo(QStringLiteral("numero"))->setReadOnly(true);
    Campo(QStringLiteral("data_previsao"))->setInputMask(QStringLiteral("99/99/9999"));
    m_incluirUnidade = new QPushButton(QStringLiteral("+"), grupo);
    m_incluirUnidade->setObjectName(QStringLiteral("incluir_unidade"));
    m_incluirNota = new QPushButton(QStringLiteral("+"), grupo);
    m_incluirNota->setObjectName(QStringLiteral("incluir_nota"));
    form->addRow(QStringLiteral("Incluir unidade"), m_incluirUnidade);
    form->addRow(QStringLiteral("Incluir NF-e"), m_incluirNota);
    m_globalizado = new QCheckBox(QStringLiteral("Globalizado"), grupo);
    form->addRow(QString(), m_globalizado);
    raiz->addWidget(grupo, 1);

    connect(m_novo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(m_salvar, &QPushButton::clicked, this, [this] { SalvarEGerar(); });
    connect(m_incluirNota, &QPushButton::clicked, this, [this] {
        if (!m_entrada.Editando()) return;
        m_entrada.IncluirNota(Campo(QStringLiteral("chave_nfe"))->text());
        Campo(QStringLiteral("chave_nfe"))->clear();
    });
    connect(m_incluirUnidade, &QPushButton::clicked, this, [this] {
        if (!m_entrada.Editando()) return;
        m_entrada.IncluirUnidade(Campo(QStringLiteral("un_carga"))->text(), Campo(QStringLiteral("tipo_medida"))->text(),
                                 Campo(QStringLiteral("qtd_carga"))->text().replace(u',', u'.').toDouble());
    });
    connect(m_globalizado, &QCheckBox::clicked, this, [this](bool marcado) {
        if (!m_entrada.Editando()) return;
        const QString recusa = m_entrada.DefinirGlobalizado(marcado);
        if (!recusa.isEmpty()) {
            funcoes::Alerta(recusa);
            m_globalizado->setChecked(false);
        }
        QLineEdit* destinatario = Campo(QStringLiteral("codigo_destinatario"));
        destinatario->setEnabled(!m_globalizado->isChecked());
        if (m_globalizado->isChecked()) destinatario->clear();
    });
    // a party's code checked as it is left
    for (auto [nome, parte] : {std::pair{"codigo_remetente", ParteCTe::Remetente}, std::pair{"codigo_destinatario", ParteCTe::Destinatario}}) {
        QLineEdit* e = Campo(QString::fromLatin1(nome));
        const ParteCTe p = parte;
        connect(e, &QLineEdit::editingFinished, this, [this, e, p] {
            if (!m_entrada.Editando() || e->text().trimmed().isEmpty()) return;
            const QString falta = m_entrada.DefinirParte(p, e->text());
            if (!falta.isEmpty()) {
                funcoes::Alerta(falta);
                e->setFocus();
            }
        });
    }
    AtualizarBotoes();
}

TFrmEmitirCTe::~TFrmEmitirCTe() = default;

QLineEdit* TFrmEmitirCTe::Campo(const QString& nome) const
{
    for (const auto& [n, e] : m_campos)
        if (n == nome) return e;
    return nullptr;
}

void TFrmEmitirCTe::AtualizarBotoes()
{
    const BotoesEntrada& b = m_entrada.Botoes();
    m_novo->setEnabled(b.novo);
    m_alterar->setEnabled(b.alterar);
    m_salvar->setEnabled(b.salvar);
    for (const auto& [n, e] : m_campos)
        if (n != QLatin1String("numero")) e->setReadOnly(!m_entrada.Editando());
    if (m_entrada.Numero() > 0) Campo(QStringLiteral("numero"))->setText(QString::number(m_entrada.Numero()));
}

void TFrmEmitirCTe::Carregar()
{
    const auto texto = [&](const char* c) { return m_entrada.Valor(QString::fromLatin1(c)).toString(); };
    for (const char* c : {"rntrc", "numero_averbacao_seguro", "produto_predominante", "codigo_remetente", "codigo_destinatario"})
        Campo(QString::fromLatin1(c))->setText(texto(c));
    const QDate previsao = m_entrada.Valor(QStringLiteral("data_previsao")).toDate();
    Campo(QStringLiteral("data_previsao"))->setText(previsao.isValid() ? previsao.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    m_globalizado->setChecked(m_entrada.Globalizado());
    Campo(QStringLiteral("codigo_destinatario"))->setEnabled(!m_globalizado->isChecked());
}

bool TFrmEmitirCTe::Abrir(int numero)
{
    if (!m_entrada.Abrir(numero)) return false;
    Carregar();
    AtualizarBotoes();
    return true;
}

void TFrmEmitirCTe::Novo()
{
    if (!m_entrada.Botoes().novo) return;
    m_entrada.Novo(QDate::currentDate());
    for (const auto& [n, e] : m_campos) e->clear();
    m_globalizado->setChecked(false);
    AtualizarBotoes();
    Campo(QStringLiteral("rntrc"))->setFocus();
}

void TFrmEmitirCTe::Alterar()
{
    if (!m_entrada.Botoes().alterar) return;
    const QString recusa = m_entrada.Alterar([this](int n) {
        const auto r = m_trabalhador.Executar<ResultadoTransporte>([n](MesaTransporte& m) { return m.Alterar(n); });
        return r ? *r : ResultadoTransporte::De(ResultadoTransporte::Tipo::Recusado, QStringLiteral("Aguarde a operação em andamento."));
    });
    if (!recusa.isEmpty()) funcoes::Alerta(recusa);
    AtualizarBotoes();
}

void TFrmEmitirCTe::Gravar()
{
    const auto texto = [&](const char* c) { return Campo(QString::fromLatin1(c))->text().trimmed(); };
    m_entrada.Definir(QStringLiteral("rntrc"), texto("rntrc"));
    m_entrada.Definir(QStringLiteral("produto_predominante"), texto("produto_predominante"));
    m_entrada.Definir(QStringLiteral("numero_averbacao_seguro"), texto("numero_averbacao_seguro"));
    const QDate previsao = QDate::fromString(texto("data_previsao"), QStringLiteral("dd/MM/yyyy"));
    m_entrada.Definir(QStringLiteral("data_previsao"), previsao.isValid() ? QVariant(previsao) : QVariant(QMetaType(QMetaType::QDate)));
}

void TFrmEmitirCTe::SalvarEGerar()
{
    if (!m_entrada.Botoes().salvar) return;
    m_salvar->setEnabled(false);
    m_salvar->setText(QStringLiteral("Gerando..."));
    Gravar();
    const ResultadoTransporte r = m_entrada.SalvarEGerar([this](int n) {
        const auto g = m_trabalhador.Executar<ResultadoTransporte>([n](MesaTransporte& m) { return m.Gerar(n); });
        return g ? *g : ResultadoTransporte::De(ResultadoTransporte::Tipo::Recusado, QStringLiteral("Aguarde a operação em andamento."));
    });
    m_salvar->setText(QStringLiteral("Salvar e Gerar - [F4]"));
    if (r.tipo == ResultadoTransporte::Tipo::Gerado) {
        funcoes::Alerta(r.mensagem);
    } else {
        funcoes::Alerta(r.mensagem);
        // the first failing check's field takes the focus
        for (const ValidacaoEntrada& v : ValidacoesCTe())
            if (v.mensagem == r.mensagem)
                if (QLineEdit* e = Campo(QString::fromLatin1(v.campo))) e->setFocus();
    }
    AtualizarBotoes();
    if (aoMudar) aoMudar();
}

void TFrmEmitirCTe::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2: Novo(); return;
    case Qt::Key_F3: Alterar(); return;
    case Qt::Key_F4: SalvarEGerar(); return;
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}

void TFrmEmitirCTe::closeEvent(QCloseEvent* e)
{
    if (m_entrada.Editando()) {
        Gravar();
        m_entrada.Fechar();
    }
    if (aoMudar) aoMudar();
    QWidget::closeEvent(e);
}

}  // namespace transportdesk
