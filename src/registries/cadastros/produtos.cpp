// The product classification registries (groups, subgroups, colours, sizes, units) and the address
// book that completes customers' addresses.
#include "registries/cadastros/cadastros.h"

#include "registries/controlador.h"
#include "registries/foto.h"

namespace registries {

namespace {

// Builds six form declarations from a few shared helpers, and holds the photo action that works on
// a form already open. Most of the declarations are plain data. Two carry behaviour: the subgroup
// form checks its group on save and copies its name, and the address form copies the names behind
// its chosen codes as they change. In both cases the row keeps a code together with a text copy of
// what the list showed.
RegistroDeclaracao base(const char* classe, const QString& titulo, const char* tabela)
{
    return Declaracao(QString::fromLatin1(classe), titulo, QString::fromLatin1(tabela));
}

CampoDeclarado campoFoto()
{
    CampoDeclarado c;
    c.coluna = QStringLiteral("imagem");
    c.rotulo = QStringLiteral("(FOTO)");
    c.editor = Editor::Imagem;
    return c;
}

// `chave` names the statement's column that gives the field its value, and `exibe` the one shown
// to the user, so both must be among the columns `sql` selects.
CampoDeclarado listaCadastro(const char* coluna, const QString& rotulo, const QString& sql, const char* chave, const char* exibe)
{
    CampoDeclarado c = CampoNumero(QString::fromLatin1(coluna), rotulo, Editor::ListaConsulta);
    c.consulta = sql;
    c.consultaChave = QString::fromLatin1(chave);
    c.consultaExibe = QString::fromLatin1(exibe);
    return c;
}

}  // namespace

bool CarregarFoto(ControladorRegistro& c, const QString& coluna, const QString& arquivo, QSize caixa)
{
    if (!c.Editando()) {
        // Even when the user agrees and the change starts, the result is false and no picture is
        // loaded: the action has to be run again once the form is editing.
        if (c.interlocutor().pergunta(QStringLiteral("Deseja alterar o registro selecionado?"))) c.Alterar();
        return false;
    }
    // No file chosen is not an error, so it ends without a message.
    if (arquivo.isEmpty()) return false;
    QString erro;
    const QByteArray foto = RedimensionaFoto(arquivo, caixa, &erro);
    // An empty result is the failure signal, and `erro` then carries the text to show. The column
    // keeps its former picture.
    if (foto.isEmpty()) {
        c.interlocutor().erro(erro);
        return false;
    }
    // The result is that of SetValor, so true means the form took the picture, not that the row
    // was saved.
    return c.SetValor(coluna, foto);
}

RegistroDeclaracao CadastroGrupo()
{
    auto d = base("TFrmCadastroGrupo", QStringLiteral("Cadastro De Grupos "), "grupo");
    d.estilo = true;
    d.pesquisaAoSair = true;
    d.mascarasGenericas = false;
    d.colunasPesquisa = {QStringLiteral("codigo"), QStringLiteral("nome")};
    d.colunasGrade = {{QStringLiteral("codigo"), QStringLiteral("Codigo")}, {QStringLiteral("nome"), QStringLiteral("Nome")}};
    CampoDeclarado tickets = CampoNumero(QStringLiteral("imprimir_tickets"),
                                         QStringLiteral("Imprimir Ticket de Produto Vinculado"), Editor::Caixa);
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome")), tickets, campoFoto()};
    return d;
}

RegistroDeclaracao CadastroSubGrupo()
{
    auto d = base("TFrmCadastroSubGrupo", QStringLiteral("Cadastro De SubGrupo "), "subgrupo");
    d.estilo = true;
    d.pesquisaAoSair = true;
    // The grid reads the group's name from the subgroup's own `grupo` column, the copy made on
    // save. After a group is renamed, the old name stays here until the subgroup is saved again.
    d.colunasGrade = {{QStringLiteral("codigo"), QStringLiteral("Código")},
                      {QStringLiteral("nome"), QStringLiteral("Nome Subgrupo")},
                      {QStringLiteral("codigo_grupo"), QStringLiteral("Código Grupo")},
                      {QStringLiteral("grupo"), QStringLiteral("Nome Grupo")}};
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome Subgrupo")),
                listaCadastro("codigo_grupo", QStringLiteral("Grupo"), QStringLiteral("select codigo, nome from grupo order by nome"),
                      "codigo", "nome"),
                campoFoto()};
    // The group is checked before the name: with both missing, the warning is the one about the
    // group.
    d.validar = ValidaVinculoLista(QStringLiteral("codigo_grupo"), QStringLiteral("Grupo deve ser informado"),
                                   QStringLiteral("SubGrupo deve ser informado"), QStringLiteral("grupo"));
    return d;
}

RegistroDeclaracao CadastroCores()
{
    auto d = base("TFrmCadastroCores", QStringLiteral("Cadastro De Cores"), "cores");
    d.estilo = true;
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45), campoFoto()};
    return d;
}

RegistroDeclaracao CadastroTamanhos()
{
    auto d = base("TFrmCadastroTamanhos", QStringLiteral("Cadastro De Tamanhos"), "tamanhos");
    d.estilo = true;
    d.pesquisaAoSair = true;
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45)};
    return d;
}

RegistroDeclaracao CadastroUnidadeMedida()
{
    auto d = base("TFrmCadastroUnidadeMedida", QStringLiteral("Cadastro De Unidades de Medida "), "unidade_medida");
    d.pesquisaAoSair = true;
    // Here the short form `un` is a column apart from `nome`, which is labelled as the
    // description.
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("un"), QStringLiteral("UNIDADE"), 45),
                CampoTexto(QStringLiteral("nome"), QStringLiteral("Descrição"), 45)};
    return d;
}

RegistroDeclaracao CadastroEnderecos()
{
    auto d = base("TFrmCadastroEnderecos", QStringLiteral("Cadastro De Endereços"), "enderecos");
    d.estilo = true;
    // An insert starts at the street, while a change starts at the district, one field further on.
    d.focoInclusao = QStringLiteral("endereco");
    d.focoAlteracao = QStringLiteral("bairro");
    CampoDeclarado cep = CampoTexto(QStringLiteral("cep"), QStringLiteral("CEP"));
    cep.mascara = kMascaraCEP;
    cep.maiusculas = false;
    // The city list takes a parameter, unlike the other lists here: `:pDEP` is matched against
    // `sigla_estado`, and `depende` ties the list to the state field.
    CampoDeclarado cidade = listaCadastro("codigo_cidade", QStringLiteral("Cidade "),
                                  QStringLiteral("select codigo_cidade, nome_cidade from cidades "
                                                 "where sigla_estado = :pDEP order by nome_cidade"),
                                  "codigo_cidade", "nome_cidade");
    cidade.depende = QStringLiteral("codigo_estado");
    // The states come from the `cidades` table, where a state can recur from city to city;
    // `distinct` keeps it from being listed once per city.
    d.campos = {CampoTexto(QStringLiteral("endereco"), QStringLiteral("Endereço"), 45),
                CampoTexto(QStringLiteral("bairro"), QStringLiteral("Bairro"), 45),
                listaCadastro("codigo_estado", QStringLiteral("Estado "),
                      QStringLiteral("select distinct codigo_estado, sigla_estado from cidades order by sigla_estado"),
                      "codigo_estado", "sigla_estado"),
                cidade, cep};
    // `nome_estado` and `nome_cidade` are not among the fields on the form, so this hook is what
    // fills them here. The state list shows `sigla_estado`, so `nome_estado` receives the
    // abbreviation.
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        if (coluna == QLatin1String("codigo_estado")) {
            c.SetValor(QStringLiteral("nome_estado"), c.TextoLista(coluna));
            // Choosing a state leads on to the city, whose list depends on it.
            c.Focar(QStringLiteral("codigo_cidade"));
        } else if (coluna == QLatin1String("codigo_cidade")) {
            c.SetValor(QStringLiteral("nome_cidade"), c.TextoLista(coluna));
        }
    };
    return d;
}

}  // namespace registries
