// The natures of operation and the carriers, with the carrier's public company look-up.
#include "invoicing/config/cadastros/cadastros_fiscais.h"

#include "registries/consulta.h"
#include "registries/controlador.h"
#include "registries/servicos_shell.h"

namespace fiscalconfig {

using registries::CampoDeclarado;
using registries::ControladorRegistro;
using registries::Editor;
using registries::RegistroDeclaracao;

namespace {

const QStringList kCamposJuridicaTransp{QStringLiteral("cnpj"), QStringLiteral("inscricao")};
const QStringList kCamposFisicaTransp{QStringLiteral("rg"), QStringLiteral("cpf")};

CampoDeclarado mascaradoTransp(const char* coluna, const QString& rotulo, const QString& mascara)
{
    CampoDeclarado c = registries::CampoTexto(QString::fromLatin1(coluna), rotulo);
    c.mascara = mascara;
    return c;
}

bool juridicaTransp(const ControladorRegistro& c) { return c.Texto(QStringLiteral("pessoa")) == QLatin1String("J"); }

}  // namespace

RegistroDeclaracao CadastroNaturezaOperacao()
{
    RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmCadastroNaturezaOperacao"),
                                                  QStringLiteral("Cadastro De  Natureza de Operação"), QStringLiteral("natureza"));
    d.pesquisaAoSair = true;
    d.campos = {registries::CampoCodigo(), registries::CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"))};
    return d;
}

RegistroDeclaracao CadastroTransportadora()
{
    RegistroDeclaracao d = registries::Declaracao(QStringLiteral("TFrmCadastroTransportadora"), QStringLiteral("Cadastro De Transportadora"),
                                                  QStringLiteral("transportadoras"));
    d.mascarasGenericas = false;
    CampoDeclarado estado = registries::CampoTexto(QStringLiteral("estado"), QStringLiteral("Estado"));
    estado.editor = Editor::Escolhas;
    for (const char* uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                           "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"})
        estado.escolhas.append({QString::fromLatin1(uf), QString::fromLatin1(uf)});
    CampoDeclarado pessoa = registries::CampoTexto(QStringLiteral("pessoa"), QStringLiteral("Pessoa"));
    pessoa.editor = Editor::Escolhas;
    pessoa.escolhas = {{QStringLiteral("F"), QStringLiteral("Física")}, {QStringLiteral("J"), QStringLiteral("Jurídica")}};
    CampoDeclarado email = registries::CampoTexto(QStringLiteral("email"), QStringLiteral("E-Mail"));
    d.campos = {registries::CampoCodigo(),
                registries::CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome")),
                registries::CampoTexto(QStringLiteral("endereco"), QStringLiteral("Endereço")),
                registries::CampoTexto(QStringLiteral("bairro"), QStringLiteral("Bairro")),
                registries::CampoTexto(QStringLiteral("cidade"), QStringLiteral("Cidade")),
                estado,
                mascaradoTransp("cep", QStringLiteral("CEP"), registries::kMascaraCEP),
                pessoa,
                // the branch follows a slash, as the CNPJ is written everywhere else
                mascaradoTransp("cnpj", QStringLiteral("CNPJ"), registries::kMascaraCNPJ),
                registries::CampoTexto(QStringLiteral("inscricao"), QStringLiteral("Inscrição")),
                mascaradoTransp("rg", QStringLiteral("RG"), QStringLiteral("99.999.999-aa;1; ")),
                mascaradoTransp("cpf", QStringLiteral("CPF"), registries::kMascaraCPF),
                mascaradoTransp("telefone", QStringLiteral("Telefone"), QStringLiteral("(99)9999-9999")),
                mascaradoTransp("fax", QStringLiteral("Fax"), QStringLiteral("(99)9999-9999")),
                mascaradoTransp("celular", QStringLiteral("Celular"), registries::kMascaraTelefone),
                registries::CampoTexto(QStringLiteral("placa"), QStringLiteral("Placa")),
                registries::CampoTexto(QStringLiteral("contato"), QStringLiteral("Contato")),
                email};
    d.aoIncluir = [](ControladorRegistro& c) { c.SetValor(QStringLiteral("pessoa"), QStringLiteral("F")); };
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        if (coluna != QLatin1String("pessoa")) return;
        for (const QString& col : juridicaTransp(c) ? kCamposFisicaTransp : kCamposJuridicaTransp) c.SetValor(col, QVariant());
    };
    // Which documents a carrier has follows its person type: a company's CNPJ and registration, a
    // person's RG and CPF.
    d.habilitado = [](const ControladorRegistro& c, const QString& coluna) {
        if (kCamposJuridicaTransp.contains(coluna)) return juridicaTransp(c);
        if (kCamposFisicaTransp.contains(coluna)) return !juridicaTransp(c);
        return true;
    };
    return d;
}

QVariantMap DadosTransportadora(const QVariantMap& empresa)
{
    auto v = [&empresa](const char* k) { return empresa.value(QString::fromLatin1(k)).toString(); };
    return {{QStringLiteral("nome"), v("nome") + QLatin1Char('/') + v("fantasia")},
            {QStringLiteral("endereco"), v("endereco") + QStringLiteral(", ") + v("numero")},
            {QStringLiteral("bairro"), v("bairro")},
            {QStringLiteral("cep"), v("cep")},
            {QStringLiteral("cidade"), v("municipio")},
            {QStringLiteral("estado"), v("uf")},
            {QStringLiteral("telefone"), v("telefone")},
            {QStringLiteral("email"), v("email")}};
}

bool ConsultarTransportadora(ControladorRegistro& c)
{
    if (!c.Editando() || !juridicaTransp(c)) return false;
    const auto empresa = registries::Shell().ConsultaPublica(true, c.Texto(QStringLiteral("cnpj")));
    if (!empresa || !c.Editando()) return false;
    const QVariantMap dados = DadosTransportadora(*empresa);
    for (const char* col : {"nome", "endereco", "bairro", "cep", "cidade", "estado", "telefone", "email"})
        c.SetValor(QString::fromLatin1(col), dados.value(QString::fromLatin1(col)));
    return true;
}

const QList<registries::RegistroCatalogo>& CatalogoFiscal()
{
    static const QList<registries::RegistroCatalogo> l{
        {QStringLiteral("TFrmCadastroTransportadora"), QStringLiteral("Cadastro De Transportadora"), CadastroTransportadora},
        {QStringLiteral("TFrmCadastroCfop"), QStringLiteral("Cadastro De CFOP "), CadastroCfop},
        {QStringLiteral("TFrmConfiguracaoCFOP"), QStringLiteral("Configuração de CFOP"), ConfiguracaoCfop},
        {QStringLiteral("TFrmConverteCFOP"), QStringLiteral("Conversão de CFOP para Entrada de Produtos"), ConverteCfop},
        {QStringLiteral("TFrmCadastroNaturezaOperacao"), QStringLiteral("Cadastro De  Natureza de Operação"), CadastroNaturezaOperacao},
    };
    return l;
}

}  // namespace fiscalconfig
