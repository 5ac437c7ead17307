/*
 * Shows one note item's taxes on five tabs built from a table of fields, and passes what the user
 * enters to m_edicao. A number or text entry reaches entrou, which runs the field's rule or stores
 * the value; Mostrar then refills the editors, since a rule may change other columns. While it
 * refills, m_mostrando makes the handlers return at once. The editors are built before the first
 * Mostrar, which walks through them.
 */
#include "invoicing/emissao/itens/ui/impostos_nfe.h"

#include "invoicing/config/cadastros/cst.h"
#include "shell/ui/editor_valor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <variant>

namespace nfeitens {

namespace {

using RegraMoedaImpostos = void (EdicaoImpostos::*)(Currency);
using RegraTaxaImpostos = void (EdicaoImpostos::*)(Decimal);
using RegraOpcionalImpostos = void (EdicaoImpostos::*)(std::optional<Decimal>);

// Moeda is compared and stored as Currency, Taxa and Taxa3 as Decimal; those two differ only in
// the decimals the editor is given, 2 or 3.
enum class TipoCampoImpostos { Moeda, Taxa, Taxa3, Texto, Memo };
// Percentual marks the fields open while IPI is calculated by percentage, Unidade those open while
// it is not. Nenhum leaves the field out of this lock.
enum class BloqueioIpiImpostos { Nenhum, Percentual, Unidade };

// One editor of the dialog: its page, caption, column, kind and the rule its entry runs (none:
// the value is stored as typed).
struct CampoImpostos {
    // Index into kPaginasImpostos, 0 to 4; montar uses it unchecked to choose the form.
    int pagina;
    const char* rotulo;
    // Also the editor's object name and the key of Editor(). It must be a name ColunaPorNome
    // finds, since the column it returns is dereferenced on each refill.
    const char* coluna;
    TipoCampoImpostos tipo;
    // The alternative held decides which argument the rule gets: a Currency, a Decimal, or an
    // optional Decimal that is empty when the field was cleared. monostate comes first, so {} in
    // the table means no rule.
    std::variant<std::monostate, RegraMoedaImpostos, RegraTaxaImpostos, RegraOpcionalImpostos> regra;
    bool somenteLeitura = false;
    BloqueioIpiImpostos ipi = BloqueioIpiImpostos::Nenhum;
};

using EdicaoRegraImpostos = EdicaoImpostos;
using TipoImpostos = TipoCampoImpostos;

// The position is the page number used in kCamposImpostos and by the CST lists. montar repeats the
// count of five, so a new page has to be added there too.
const char* const kPaginasImpostos[] = {"ICMS", "PIS", "COFINS", "IPI", "Interestadual"};

// montar walks this table from top to bottom, so the order of rows is the order of the fields on
// their page. A row ending in true can be seen but not typed in.
const CampoImpostos kCamposImpostos[] = {
    {0, "Base De Calculo", "base_icms", TipoImpostos::Moeda, &EdicaoRegraImpostos::EntrarBaseIcms},
    {0, "Redução %", "reducao", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarReducao},
    {0, "Aliquota", "icms", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarAliquotaIcms},
    {0, "Valor ICMS", "valor_icms", TipoImpostos::Moeda, {}},
    {0, "MVA Ajustado %", "mva_ajustado", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarMva},
    {0, "Base De Calculo Substituição", "base_subs", TipoImpostos::Moeda, &EdicaoRegraImpostos::EntrarBaseSubs},
    {0, "Redução Substituição %", "porc_subst", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarReducaoSubs},
    {0, "Aliquota Substituição %", "icms_subst", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarAliquotaSubs},
    {0, "Valor Substituição", "valor_subs", TipoImpostos::Moeda, {}},
    {0, "Aliquota CredSN", "p_credsn", TipoImpostos::Taxa3, {}},
    {0, "Aliquota Diferimento", "pdif", TipoImpostos::Taxa, {}},
    {0, "Valor Diferimento", "vdif", TipoImpostos::Moeda, {}},
    {0, "Base de cálculo do ICMS ST retido anteriormente", "base_icms_retido_anterior", TipoImpostos::Moeda, {}},
    {0, "Alíquota suportada pelo consumidor final", "aliquota_suportada_consumidor_final", TipoImpostos::Moeda, {}},
    {0, "Valor ICMS ST retido anteriormente", "valor_icms_retido_anterior", TipoImpostos::Moeda, {}},
    {1, "Base De Calculo", "base_pis", TipoImpostos::Moeda, {}},
    {1, "Redução %", "reducao_pis", TipoImpostos::Taxa, {}},
    {1, "Aliquota", "pis", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarPis},
    {1, "Valor PIS", "valor_pis", TipoImpostos::Moeda, {}},
    {2, "Base De Calculo", "base_cofins", TipoImpostos::Moeda, {}},
    {2, "Redução %", "reducao_cofins", TipoImpostos::Taxa, {}},
    {2, "Aliquota", "cofins", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarCofins},
    {2, "Valor COFINS", "valor_cofins", TipoImpostos::Moeda, {}},
    {3, "Base De Calculo", "base_ipi", TipoImpostos::Moeda, &EdicaoRegraImpostos::EntrarBaseIpi, false, BloqueioIpiImpostos::Percentual},
    {3, "Redução %", "reducao_ipi", TipoImpostos::Taxa, {}, false, BloqueioIpiImpostos::Percentual},
    {3, "Aliquota", "ipi", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarAliquotaIpi, false, BloqueioIpiImpostos::Percentual},
    {3, "QTD. Total un. Padrão", "ipi_qtd_un_padrao", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarQtdUnPadraoIpi, false, BloqueioIpiImpostos::Unidade},
    {3, "Valor por unidade", "ipi_valor_un", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarValorUnIpi, false, BloqueioIpiImpostos::Unidade},
    {3, "Valor IPI", "valor_ipi", TipoImpostos::Moeda, {}},
    {3, "Cód. Enq. do IPI", "cenq_ipi", TipoImpostos::Texto, {}},
    {3, "% Devolução", "porcentagem_devolucao_ipi", TipoImpostos::Taxa, {}},
    {3, "Valor IPI Devolvido", "valor_devolucao_ipi", TipoImpostos::Moeda, {}},
    {3, "Motivo", "motivo_devolucao_ipi", TipoImpostos::Memo, {}},
    {4, "Base De Calculo na UF. Destino %", "perc_base_uf_dest", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarPercBaseUfDest},
    {4, "Base De Calculo na UF. Destino", "valor_base_uf_dest", TipoImpostos::Moeda, {}, true},
    {4, "Aliq. Interna da UF Destino %", "perc_aliq_int_uf_dest", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarPercAliqIntUfDest},
    {4, "Aliq. Interna da UF Destino", "valor_aliq_int_uf_dest", TipoImpostos::Moeda, {}, true},
    {4, "Aliq. Interestadual nas UF envolvidas %", "perc_aliq_uf_envolvidas", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarPercAliqUfEnvolvidas},
    {4, "Aliq. Interestadual nas UF envolvidas", "valor_aliq_uf_envolvidas", TipoImpostos::Moeda, {}, true},
    {4, "DIFAL (Diferença do ICMS a Ser Partilhado) %", "perc_difal_partilhado", TipoImpostos::Taxa, {}, true},
    {4, "DIFAL (Diferença do ICMS a Ser Partilhado)", "valor_difal_partilhado", TipoImpostos::Moeda, {}, true},
    {4, "Valor do ICMS de partilha na UF de Destino %", "perc_partilha_uf_dest", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarPercPartilhaUfDest},
    {4, "Valor do ICMS de partilha na UF de Destino", "valor_partilha_uf_dest", TipoImpostos::Moeda, {}, true},
    {4, "Perc. ICMS relativo ao FCP na UF de Destino %", "perc_fundo_pobreza", TipoImpostos::Taxa, &EdicaoRegraImpostos::EntrarPercFundoPobreza},
    {4, "Perc. ICMS relativo ao FCP na UF de Destino", "valor_fundo_pobreza", TipoImpostos::Moeda, {}, true},
    {4, "Total de ICMS a ser recolhido ao estado de destino", "total_icms_recolhido_dest", TipoImpostos::Moeda, {}, true},
    {4, "Valor de ICMS de Partilha para UF remetente %", "perc_partilha_uf_remetente", TipoImpostos::Taxa, {}, true},
    {4, "Valor de ICMS de Partilha para UF remetente", "valor_partilha_uf_remetente", TipoImpostos::Moeda, {}, true},
};

const QString kAvisoSimplesImpostos = QStringLiteral(
    "Em caso de empresa optante pelo Simples Nacional este valor deverá ficar zerado. Preencha apenas a aliquota "
    "Interestadual nas UF envolvidas e o Valor do ICMS da partilha na UF Destino que é de 100%. Com isso você irá "
    "conseguir fazer a transmissão da sua NFe.");

// The index is the CST list's position, 0 to 3, in the order ICMS, PIS, COFINS, IPI; it is not
// checked.
fiscalconfig::ImpostoCst impostoCstDialogo(int i)
{
    static const fiscalconfig::ImpostoCst l[] = {fiscalconfig::ImpostoCst::Icms, fiscalconfig::ImpostoCst::Pis,
                                                 fiscalconfig::ImpostoCst::Cofins, fiscalconfig::ImpostoCst::Ipi};
    return l[i];
}

}  // namespace

// Ties a row of the field table to its widget. One of valor, texto and memo is set and the other
// two stay null, which is how entrou and Mostrar tell the kinds apart. The widgets belong to their
// Qt parent, so the plain pointers delete nothing.
struct TFrmImpostosNFe::EditorCampo {
    size_t indice;
    const CampoImpostos& campoDe() const { return kCamposImpostos[indice]; }
    const ColunaItem* coluna;
    funcoes::EditorValor* valor = nullptr;
    QLineEdit* texto = nullptr;
    QPlainTextEdit* memo = nullptr;
    QWidget* widget() const { return valor ? static_cast<QWidget*>(valor) : texto ? static_cast<QWidget*>(texto) : memo; }
};

TFrmImpostosNFe::TFrmImpostosNFe(const ItemNota& item, RegimeEmitente regime, bool permiteAlterarImpostos, QWidget* parent)
    : QDialog(parent), m_edicao(item, regime, permiteAlterarImpostos)
{
    setWindowTitle(QStringLiteral("Impostos da NFe"));
    setObjectName(QStringLiteral("FrmImpostosNFe"));
    montar();
    Mostrar();
    m_paginas->setCurrentIndex(0);
}

// Defined here because destroying the unique_ptr elements of m_editores needs the complete
// EditorCampo, which this file alone defines.
TFrmImpostosNFe::~TFrmImpostosNFe() = default;

// Rows are added in the order the pages show them: the CST list first, on the IPI page the
// calculation type next, then the table's fields, and the notice at the end of the interstate
// page.
void TFrmImpostosNFe::montar()
{
    auto* raiz = new QVBoxLayout(this);
    m_paginas = new QTabWidget(this);
    raiz->addWidget(m_paginas);
    QFormLayout* formularios[5];
    for (int p = 0; p < 5; ++p) {
        auto* pagina = new QWidget(m_paginas);
        formularios[p] = new QFormLayout(pagina);
        m_paginas->addTab(pagina, QString::fromLatin1(kPaginasImpostos[p]));
    }
    static const char* const rotulosCst[] = {"CST ICMS", "CST PIS ", "CST COFINS ", "CST IPI"};
    static const int paginaCst[] = {0, 1, 2, 3};
    // One index serves as tax, object name, place in m_cst and ListaCstItem, so that enumeration
    // must keep the order ICMS, PIS, COFINS, IPI.
    for (int i = 0; i < 4; ++i) {
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("cst_%1").arg(i));
        // The code goes in as item data, by which Mostrar finds the entry again; the handler below
        // hands on the visible text instead.
        for (const fiscalconfig::ItemCst& item : fiscalconfig::ListaCst(impostoCstDialogo(i))) c->addItem(item.texto, item.codigo);
        formularios[paginaCst[i]]->addRow(QString::fromLatin1(rotulosCst[i]), c);
        // Unlike currentIndexChanged, activated is sent for a choice by the user and not when
        // Mostrar sets the index.
        connect(c, &QComboBox::activated, this, [this, i, c](int indice) {
            if (m_mostrando || indice < 0) return;
            m_edicao.EscolherCst(static_cast<ListaCstItem>(i), c->itemText(indice));
            Mostrar();
        });
        m_cst[i] = c;
    }
    m_tipoIpi = new QComboBox(this);
    m_tipoIpi->setObjectName(QStringLiteral("ipi_tipo_calculo"));
    // The data "P" and "V" are what the item stores, and Mostrar looks them up in upper case.
    m_tipoIpi->addItem(QStringLiteral("Percentual"), QStringLiteral("P"));
    m_tipoIpi->addItem(QStringLiteral("Valor"), QStringLiteral("V"));
    formularios[3]->addRow(QStringLiteral("Tipo Calculo"), m_tipoIpi);
    connect(m_tipoIpi, &QComboBox::activated, this, [this](int indice) {
        if (m_mostrando || indice < 0) return;
        m_edicao.EntrarTipoCalculoIpi(m_tipoIpi->itemData(indice).toString());
        Mostrar();
    });

    for (size_t indice = 0; indice < std::size(kCamposImpostos); ++indice) {
        const CampoImpostos& c = kCamposImpostos[indice];
        // Held by pointer because the handlers below capture the address: it stays the same when
        // the owner moves into m_editores and when that vector grows.
        auto e = std::make_unique<EditorCampo>();
        e->indice = indice;
        e->coluna = ColunaPorNome(QString::fromLatin1(c.coluna));
        const QString nome = QString::fromLatin1(c.coluna);
        const QString rotulo = QString::fromUtf8(c.rotulo);
        if (c.tipo == TipoImpostos::Texto) {
            e->texto = new QLineEdit(this);
            connect(e->texto, &QLineEdit::editingFinished, this, [this, p = e.get()] { entrou(*p); });
        } else if (c.tipo == TipoImpostos::Memo) {
            e->memo = new QPlainTextEdit(this);
            e->memo->setMaximumHeight(60);
        } else {
            e->valor = new funcoes::EditorValor(nome, this, false, c.tipo == TipoImpostos::Taxa3 ? 3 : 2);
            e->valor->DefinirRotulo(rotulo);
            connect(e->valor, &QLineEdit::editingFinished, this, [this, p = e.get()] { entrou(*p); });
        }
        e->widget()->setObjectName(nome);
        formularios[c.pagina]->addRow(rotulo, e->widget());
        m_editores.push_back(std::move(e));
    }
    m_aviso = new QLabel(kAvisoSimplesImpostos, this);
    m_aviso->setWordWrap(true);
    m_aviso->setStyleSheet(QStringLiteral("color: red;"));
    formularios[4]->addRow(m_aviso);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    m_confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    m_cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    // Push buttons in a QDialog are auto-default, so Enter in a field could otherwise press
    // Confirmar instead of moving on.
    m_confirmar->setAutoDefault(false);
    m_cancelar->setAutoDefault(false);
    botoes->addWidget(m_confirmar);
    botoes->addWidget(m_cancelar);
    raiz->addLayout(botoes);
    connect(m_confirmar, &QPushButton::clicked, this, [this] {
        // The motive memo is stored as typed when the dialog is confirmed.
        for (const auto& e : m_editores)
            if (e->memo) m_edicao.Definir(*e->coluna, e->memo->toPlainText());
        // Runs after the memo's text is stored and before accept, so the edit is complete when the
        // dialog reports acceptance.
        m_edicao.Confirmar();
        accept();
    });
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmImpostosNFe::entrou(const EditorCampo& e)
{
    // editingFinished also comes when the focus just passes through a field, read-only ones
    // included, so entries that may not change the item are dropped first.
    if (m_mostrando || !m_edicao.PermiteAlterar() || e.campoDe().somenteLeitura) return;
    const std::optional<QString> atual = ValorColuna(m_edicao.Item(), *e.coluna);
    if (e.texto) {
        if (e.texto->text() != atual.value_or(QString())) m_edicao.Definir(*e.coluna, e.texto->text());
        Mostrar();
        return;
    }
    const bool vazio = e.valor->text().trimmed().isEmpty();
    // Text that is no valid number never reaches a rule; the refill puts the stored value back.
    if (!e.valor->Valido()) {
        Mostrar();
        return;
    }
    const Currency v = e.valor->Valor();
    const Decimal d = Decimal::fromCurrency(v);
    // The comparison is by value and not by text, so a stored "18" and an editor showing two
    // decimals count as equal and no rule runs.
    const bool igual = e.campoDe().tipo == TipoImpostos::Moeda ? Currency::fromString(atual.value_or(QString())) == v
                                                 : Decimal::fromString(atual.value_or(QString())) == d;
    // Without this return, tabbing through a field would run its rule again and could replace a
    // value entered by hand elsewhere. An empty editor goes on even when it equals a stored zero,
    // since an optional rule treats empty and 0 as different entries.
    if (igual && !vazio) return;
    // The branch is chosen at compile time for each alternative, because the three rule types take
    // different arguments and a plain if would not compile for the others.
    std::visit(
        [&](auto regra) {
            using R = decltype(regra);
            if constexpr (std::is_same_v<R, std::monostate>) {
                // Without a rule the number is stored as text: money with four decimals, a rate in
                // its short form.
                m_edicao.Definir(*e.coluna, e.campoDe().tipo == TipoImpostos::Moeda ? v.toString(4) : d.toShortString());
            } else if constexpr (std::is_same_v<R, RegraMoedaImpostos>) {
                (m_edicao.*regra)(v);
            } else if constexpr (std::is_same_v<R, RegraTaxaImpostos>) {
                (m_edicao.*regra)(d);
            } else {
                (m_edicao.*regra)(vazio ? std::nullopt : std::optional<Decimal>(d));
            }
        },
        e.campoDe().regra);
    // Refills the whole dialog, as the rule may have changed columns on other pages.
    Mostrar();
}

void TFrmImpostosNFe::Mostrar()
{
    // Stays set until the last editor is filled. A return added in between would leave it true,
    // and the handlers would then ignore all later entries.
    m_mostrando = true;
    const ItemNota& item = m_edicao.Item();
    const bool pode = m_edicao.PermiteAlterar();
    // Same order as m_cst, filled in montar.
    const QString* codigos[] = {&item.cstIcms, &item.cstPis, &item.cstCofins, &item.cstIpi};
    for (int i = 0; i < 4; ++i) {
        // A code missing from the list gives index -1 and a blank box; the item keeps its code
        // until the user chooses another.
        m_cst[i]->setCurrentIndex(m_cst[i]->findData(codigos[i]->trimmed()));
        m_cst[i]->setEnabled(pode);
    }
    m_tipoIpi->setCurrentIndex(m_tipoIpi->findData(item.ipiTipoCalculo.trimmed().toUpper()));
    m_tipoIpi->setEnabled(pode);
    const bool percentual = m_edicao.CamposIpiPercentualEditaveis();
    for (const auto& e : m_editores) {
        const std::optional<QString> v = ValorColuna(item, *e->coluna);
        // The locks add up: no permission or a read-only row blocks the field whatever the IPI
        // type, and the two tests below can only block further. With IPI by percentage, base_ipi
        // is open and ipi_valor_un locked; by value it is the reverse.
        bool bloqueado = !pode || e->campoDe().somenteLeitura;
        if (e->campoDe().ipi == BloqueioIpiImpostos::Percentual && !percentual) bloqueado = true;
        if (e->campoDe().ipi == BloqueioIpiImpostos::Unidade && percentual) bloqueado = true;
        if (e->valor) {
            e->valor->DefinirValor(Currency::fromString(v.value_or(QString())));
            e->valor->setReadOnly(bloqueado);
        } else if (e->texto) {
            e->texto->setText(v.value_or(QString()));
            e->texto->setReadOnly(bloqueado);
        } else {
            if (e->memo->toPlainText() != v.value_or(QString())) e->memo->setPlainText(v.value_or(QString()));
            e->memo->setReadOnly(bloqueado);
        }
    }
    m_mostrando = false;
}

QWidget* TFrmImpostosNFe::Editor(const QString& coluna) const
{
    for (const auto& e : m_editores)
        if (coluna.compare(QLatin1String(e->campoDe().coluna), Qt::CaseInsensitive) == 0) return e->widget();
    // The IPI calculation type is a list outside the field table, so it is looked up apart. The
    // CST lists are reached through ListaCst, and an unknown column gives null.
    if (coluna.compare(QLatin1String("ipi_tipo_calculo"), Qt::CaseInsensitive) == 0) return m_tipoIpi;
    return nullptr;
}

QComboBox* TFrmImpostosNFe::ListaCst(ListaCstItem lista) const
{
    return m_cst[static_cast<int>(lista)];
}

void TFrmImpostosNFe::keyPressEvent(QKeyEvent* e)
{
    // Enter moves to the next field, and the focus change makes the field left behind report its
    // entry. The memo is excepted because Enter is a line break there. Other keys, Escape among
    // them, keep QDialog's behaviour.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPlainTextEdit*>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace nfeitens
