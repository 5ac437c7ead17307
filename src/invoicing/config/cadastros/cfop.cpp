// The CFOP list, the fiscal profiles and the profile pairs for goods receipt.
#include "invoicing/config/cadastros/cadastros_fiscais.h"
#include "invoicing/config/cadastros/cst.h"

#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

namespace fiscalconfig {

using registries::CampoDeclarado;
using registries::ControladorRegistro;
using registries::Editor;
using registries::Recusa;
using registries::RegistroDeclaracao;

namespace {

// The fields of the ICMS side, enabled while the profile carries an ICMS code, and the ISSQN rate,
// enabled while it carries an ISSQN code.
const QStringList kCamposLadoIcmsCfop{QStringLiteral("icms"), QStringLiteral("reducao"), QStringLiteral("porc_subst"),
                                      QStringLiteral("icms_subst"), QStringLiteral("p_credsn")};
const QString kModoCstCfop = QStringLiteral("modo_cst");

struct ListaCstPerfil {
    const char* descricao;
    const char* codigo;
    ImpostoCst imposto;
    const char* nome;  // for the refusal of a missing code; empty: the code may be missing
};

const ListaCstPerfil kListasCstPerfil[] = {
    {"descricao_icms", "cst_icms", ImpostoCst::Icms, "ICMS"},
    {"descricao_ipi", "cst_ipi", ImpostoCst::Ipi, "IPI"},
    {"descricao_pis", "cst_pis", ImpostoCst::Pis, "PIS"},
    {"descricao_cofins", "cst_cofins", ImpostoCst::Cofins, "COFINS"},
    {"descricao_issqn", "cst_issqn", ImpostoCst::Issqn, ""},
};

CampoDeclarado listaCstCfop(const ListaCstPerfil& l, const QString& rotulo)
{
    CampoDeclarado c = registries::CampoTexto(QString::fromLatin1(l.descricao), rotulo);
    c.editor = Editor::Escolhas;
    c.maiusculas = false;
    for (const ItemCst& item : ListaCst(l.imposto)) c.escolhas.append({item.texto, item.texto});
    return c;
}

CampoDeclarado taxaCfop(const char* coluna, const QString& rotulo)
{
    return registries::CampoNumero(QString::fromLatin1(coluna), rotulo, Editor::Decimal);
}

// The CFOP of a profile, typed or chosen: its description comes with it; an unknown code is cleared.
void escolherCfopPerfil(ControladorRegistro& c, platform::Interlocutor& quem)
{
    const QString texto = c.Texto(QStringLiteral("cfop")).trimmed();
    if (texto.isEmpty()) return;
    const auto codigo = registries::CodigoDigitado(texto);
    const QVariant descricao =
        codigo ? funcoes::ValorSQL(QStringLiteral("select descricao from cfop where cfop = :aCod"),
                                   {{QStringLiteral(":aCod"), *codigo}}, c.Banco())
               : QVariant();
    if (!descricao.isValid()) {
        quem.aviso(QStringLiteral("CFOP não encontrado!"));
        c.SetValor(QStringLiteral("cfop"), QVariant());
        c.Focar(QStringLiteral("cfop"));
        return;
    }
    c.SetValor(QStringLiteral("descricao_cfop"), descricao);
    c.Focar(QStringLiteral("descricao_icms"));
}

// A profile's side of a pair: the chosen profile's CFOP and description copied beside its code.
void escolherPerfilConversao(ControladorRegistro& c, const QString& sufixo)
{
    const QVariant codigo = c.Valor(QStringLiteral("codigo_cfop") + sufixo);
    const auto n = registries::CodigoDeRegistroDigitado(codigo);
    const auto linhas = n ? registries::LerLinhas({QStringLiteral("select cfop, descricao_cfop from configuracao_cfop where codigo = :nCod"),
                                                   {{QStringLiteral(":nCod"), *n}}},
                                                  c.Banco())
                          : QList<QVariantMap>();
    const QVariantMap perfil = linhas.isEmpty() ? QVariantMap() : linhas.first();
    c.SetValor(QStringLiteral("cfop") + sufixo, perfil.value(QStringLiteral("cfop")));
    c.SetValor(QStringLiteral("descricao_cfop") + sufixo, perfil.value(QStringLiteral("descricao_cfop")));
}

}  // namespace

RegistroDeclaracao CadastroCfop(platform::Interlocutor& quem)
{
    RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmCadastroCfop"), QStringLiteral("Cadastro De CFOP "),
                                                  QStringLiteral("cfop"), QStringLiteral("cfop"));
    d.chaveDigitada = true;
    d.focoInclusao = d.focoAlteracao = QStringLiteral("cfop");
    CampoDeclarado cfop = registries::CampoNumero(QStringLiteral("cfop"), QStringLiteral("CFOP"), Editor::Inteiro);
    cfop.somenteDigitos = true;
    CampoDeclarado estoque = registries::CampoTexto(QStringLiteral("baixar_estoque_nfe"), QStringLiteral("Ao Emitir NFe Baixar do estoque?"));
    estoque.editor = Editor::Caixa;
    d.campos = {cfop, registries::CampoTexto(QStringLiteral("descricao"), QStringLiteral("Descrição")), estoque};
    d.validar = [&quem](ControladorRegistro& c) -> std::optional<Recusa> {
        const QString texto = c.Texto(QStringLiteral("cfop")).trimmed();
        if (texto.isEmpty()) {
            quem.aviso(QStringLiteral("Cfop não informado !"));
            return Recusa{QString(), QStringLiteral("cfop")};
        }
        const auto codigo = registries::CodigoDigitado(texto);
        if (!codigo || *codigo >= 10000 || *codigo < 0) return Recusa{QStringLiteral("Cfop inválido !"), QStringLiteral("cfop")};
        const auto antes = registries::CodigoDigitado(c.ValorOriginal(QStringLiteral("cfop")));
        if (c.EstadoAtual() == registries::Estado::Incluindo || antes != codigo) {
            if (funcoes::ValorSQL(QStringLiteral("SELECT cfop FROM cfop WHERE cfop = :pCfop"), {{QStringLiteral(":pCfop"), *codigo}},
                                  c.Banco())
                    .isValid()) {
                quem.aviso(QStringLiteral("Cfop Já Cadastrado !"));
                return Recusa{QString(), QStringLiteral("cfop")};
            }
        }
        return std::nullopt;
    };
    return d;
}

RegistroDeclaracao CadastroCfop() { return CadastroCfop(platform::caixas()); }

RegistroDeclaracao ConfiguracaoCfop(platform::Interlocutor& quem)
{
    RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmConfiguracaoCFOP"), QStringLiteral("Configuração de CFOP"),
                                                  QStringLiteral("configuracao_cfop"));
    d.focoInclusao.clear();
    d.focoAlteracao.clear();
    CampoDeclarado cfop = registries::CampoNumero(QStringLiteral("cfop"), QStringLiteral("CFOP"), Editor::CodigoNome);
    cfop.pesquisa = {QStringLiteral("cfop"), QStringLiteral("cfop"), QStringLiteral("descricao"), QStringLiteral("cfop, descricao"), {},
                     QStringLiteral("Pesquisa de CFOP")};
    cfop.colunaNome = QStringLiteral("descricao_cfop");
    cfop.somenteDigitos = true;
    CampoDeclarado descricaoCfop = registries::CampoTexto(QStringLiteral("descricao_cfop"), QStringLiteral("Descrição"));
    descricaoCfop.somenteLeitura = true;
    CampoDeclarado cenq = registries::CampoTexto(QStringLiteral("cenq_ipi"), QStringLiteral("Cód. Enq. do IPI"));
    cenq.editor = Editor::CodigoNome;
    cenq.pesquisa = {QStringLiteral("CENQ_IPI"), QStringLiteral("cenq"), QStringLiteral("descricao"),
                     QStringLiteral("cenq, grupo_cst, descricao"), {}, QStringLiteral("Pesquisa De Enquadramento do IPI")};
    d.campos = {registries::CampoCodigo(),
                cfop,
                descricaoCfop,
                listaCstCfop(kListasCstPerfil[0], QStringLiteral("CST ICMS")),
                taxaCfop("icms", QStringLiteral("ICMS")),
                taxaCfop("reducao", QStringLiteral("Redução ICMS")),
                taxaCfop("porc_subst", QStringLiteral("Substituição Tributária")),
                taxaCfop("icms_subst", QStringLiteral("Redução ICMS Substituição")),
                taxaCfop("p_credsn", QStringLiteral(" % Créd. Simples Nacional")),
                taxaCfop("mva_ajustado", QStringLiteral("MVA Ajustado")),
                listaCstCfop(kListasCstPerfil[4], QStringLiteral("CST ISSQN")),
                taxaCfop("issqn", QStringLiteral("ISSQN")),
                taxaCfop("reducao_issqn", QStringLiteral("Redução ISSQN")),
                listaCstCfop(kListasCstPerfil[1], QStringLiteral("CST IPI")),
                taxaCfop("ipi", QStringLiteral("IPI")),
                cenq,
                listaCstCfop(kListasCstPerfil[2], QStringLiteral("CST PIS")),
                taxaCfop("pis", QStringLiteral("PIS")),
                listaCstCfop(kListasCstPerfil[3], QStringLiteral("CST COFINS")),
                taxaCfop("cofins", QStringLiteral("COFINS"))};
    auto limparModo = [](ControladorRegistro& c) { c.SetExtra(kModoCstCfop, QVariant()); };
    d.aoIncluir = limparModo;
    d.aoAlterar = limparModo;
    d.aoMudarValor = [&quem](ControladorRegistro& c, const QString& coluna) {
        if (coluna == QLatin1String("cfop")) {
            escolherCfopPerfil(c, quem);
        } else if (coluna == QLatin1String("descricao_icms") && !c.Texto(coluna).trimmed().isEmpty()) {
            c.SetValor(QStringLiteral("descricao_issqn"), QVariant());
            c.SetExtra(kModoCstCfop, QStringLiteral("icms"));
        } else if (coluna == QLatin1String("descricao_issqn") && !c.Texto(coluna).trimmed().isEmpty()) {
            c.SetValor(QStringLiteral("descricao_icms"), QVariant());
            c.SetExtra(kModoCstCfop, QStringLiteral("issqn"));
        }
    };
    d.habilitado = [](const ControladorRegistro& c, const QString& coluna) {
        const QString modo = c.Extra(kModoCstCfop).toString();
        if (kCamposLadoIcmsCfop.contains(coluna)) return modo != QLatin1String("issqn");
        if (coluna == QLatin1String("issqn")) return modo != QLatin1String("icms");
        return true;
    };
    // The code columns take the chosen items' codes; an empty list leaves its code as it was. A
    // required code still missing is named here rather than left to the database's refusal.
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        for (const ListaCstPerfil& l : kListasCstPerfil) {
            const QString texto = c.Texto(QString::fromLatin1(l.descricao));
            if (!texto.trimmed().isEmpty()) c.SetValor(QString::fromLatin1(l.codigo), CodigoCst(l.imposto, texto));
        }
        for (const ListaCstPerfil& l : kListasCstPerfil)
            if (*l.nome && c.Texto(QString::fromLatin1(l.codigo)).trimmed().isEmpty())
                return Recusa{QStringLiteral("CST do %1 não informado!").arg(QString::fromLatin1(l.nome)),
                              QString::fromLatin1(l.descricao)};
        return std::nullopt;
    };
    return d;
}

RegistroDeclaracao ConfiguracaoCfop() { return ConfiguracaoCfop(platform::caixas()); }

RegistroDeclaracao ConverteCfop()
{
    RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmConverteCFOP"),
                                                  QStringLiteral("Conversão de CFOP para Entrada de Produtos"),
                                                  QStringLiteral("conversao_cfop"), QStringLiteral("chave"));
    d.focoInclusao = d.focoAlteracao = QStringLiteral("codigo_cfop");
    auto lado = [](const QString& sufixo, const QString& pagina) {
        CampoDeclarado codigo = registries::CampoNumero(QStringLiteral("codigo_cfop") + sufixo, QStringLiteral("Código"), Editor::CodigoNome);
        codigo.pesquisa = {QStringLiteral("configuracao_cfop"), QStringLiteral("codigo"), QStringLiteral("descricao_cfop"),
                           QStringLiteral("codigo, cfop, descricao_cfop, cst_icms, cst_pis, cst_cofins"), {},
                           QStringLiteral("Pesquisa De CFOP ")};
        codigo.colunaNome = QStringLiteral("descricao_cfop") + sufixo;
        codigo.pagina = pagina;
        CampoDeclarado cfop = registries::CampoNumero(QStringLiteral("cfop") + sufixo, QStringLiteral("CFOP"), Editor::Inteiro);
        cfop.somenteLeitura = true;
        cfop.pagina = pagina;
        CampoDeclarado descricao = registries::CampoTexto(QStringLiteral("descricao_cfop") + sufixo, QStringLiteral("Descrição"));
        descricao.somenteLeitura = true;
        descricao.pagina = pagina;
        return QList<CampoDeclarado>{codigo, cfop, descricao};
    };
    d.campos = lado(QString(), QStringLiteral("Saída")) + lado(QStringLiteral("_entrada"), QStringLiteral("Entrada"));
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        if (coluna == QLatin1String("codigo_cfop")) escolherPerfilConversao(c, QString());
        else if (coluna == QLatin1String("codigo_cfop_entrada")) escolherPerfilConversao(c, QStringLiteral("_entrada"));
    };
    return d;
}

}  // namespace fiscalconfig
