/*
 * Keeps the customer register: the table is described as a declaration of fields, pages, search
 * columns and hooks, and a ControladorRegistro built from it does the reading, editing and saving
 * and calls the hooks back. Abrir comes first, because it loads the station's parameters that the
 * hooks and the validation consult. While a row is edited, AoSairCampo checks one field as it is
 * left, validar checks the whole row at the save, and antesDeGravar compares it with the database
 * inside the transaction. The other methods fill fields from outside sources (addresses, public
 * data, camera) or hand the current customer to a screen of the shell.
 */
#include "registries/clientes/clientes.h"

#include "platform/decimal.h"
#include "platform/validador.h"
#include "platform/settings.h"
#include "registries/cadastros/cadastros.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QSqlError>

namespace registries {

namespace {

// Columns a user may search customers by. The cnpj entry does not take the common path:
// pesquisaEspecial in the declaration gives it a query of its own.
const QStringList kColunasPesquisa = {
    "codigo", "nome", "apelido", "autoriza1", "autoriza2", "bairro", "celular", "cep", "cnpj", "DATA_CADASTRO",
    "codigo_cidade", "codigo_estado", "complemento", "cpf", "email", "endereco", "endereco_empresa", "fantasia",
    "filiacao1", "filiacao2", "ie", "inscricao_municipal", "nascimento", "nome_cidade", "nome_empresa", "nome_estado",
    "numero", "obs", "obs2_clientes", "referencia_comercial1", "referencia_comercial2", "referencia_pessoal1",
    "referencia_pessoal2", "rg", "spc", "telefone", "telefone_empresa"};

// The trim matters as much as the removal: a masked field left blank still holds its dots, dashes
// and spaces, so "   .   .   -  " must come out empty for the callers' isEmpty tests to see it as
// not filled in.
QString semPontuacao(const QString& t, const QString& caracteres)
{
    return funcoes::RetirarCaracteres(t, caracteres, false).trimmed();
}

// The CPF of a new individual that the user chose to register again ("CPF já cadastrado...": Sim).
const QString kCpfAceito = QStringLiteral("cpf_repetido_aceito");

// Inside the save's transaction: a new individual's CPF that another station registered since the
// check before the save (neither station saw the other's row, so neither asked) is refused, so the
// next save asks as usual.
void cpfDeOutraEstacao(ControladorRegistro& c, QSqlDatabase db)
{
    // Applies to new individuals only. On a change the duplicate question has its place in
    // AoSairCampo, and a row of type J is identified by its CNPJ.
    if (c.EstadoAtual() != Estado::Incluindo || c.Texto(QStringLiteral("pessoa")) == QLatin1String("J")) return;
    const QString cpf = c.Texto(QStringLiteral("cpf"));
    // The accepted CPF is compared as the exact text the user said yes to, so an acceptance for
    // one number does not cover another typed afterwards.
    if (semPontuacao(cpf, QStringLiteral(".- ")).isEmpty() || cpf == c.Extra(kCpfAceito).toString()) return;
    // The lookup uses the CPF with its punctuation, as the field holds it; the stripped form above
    // serves only to tell whether anything was typed.
    const QVariant nome = funcoes::ValorSQL(QStringLiteral("select nome from clientes where cpf = :nDoc limit 1"),
                                            {{QStringLiteral(":nDoc"), cpf}}, db);
    if (!nome.isValid()) return;
    throw ERecusaRegistro({QStringLiteral("Este CPF acaba de ser cadastrado em outra estação, para %1. Salve de novo para "
                                          "decidir se cadastra assim mesmo.")
                               .arg(nome.toString().trimmed()),
                           QStringLiteral("cpf")});
}

// Reads a flag that may arrive as a boolean or as text: "True", "t" and "S" in either case, and
// "1", count as yes. Anything else, null and empty included, is no.
bool verdadeiro(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")
        || t.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

// Base of the field builders below. The column name is lower-cased here because the hooks compare
// it with lower-case literals; a name kept in mixed case would slip past them. The page goes
// through UTF-8 since some page names carry accents, while column names are plain Latin.
CampoDeclarado campo(const char* coluna, const QString& rotulo, const char* pagina, Editor editor = Editor::Texto,
                     int limite = 0)
{
    CampoDeclarado c;
    c.coluna = QString::fromLatin1(coluna).toLower();
    c.rotulo = rotulo;
    c.editor = editor;
    c.limite = limite;
    c.pagina = QString::fromUtf8(pagina);
    // Only free text is put in capitals; dates, values, lists and labels are left as they are.
    c.maiusculas = editor == Editor::Texto || editor == Editor::Memo;
    return c;
}

// A field with an input mask, placed on the first page. It uses the text editor, so the capitals
// that campo switched on are switched off again.
CampoDeclarado mascarado(const char* coluna, const QString& rotulo, const QString& mascara)
{
    CampoDeclarado c = campo(coluna, rotulo, "Dados Pessoais");
    c.mascara = mascara;
    c.maiusculas = false;
    return c;
}

// A closed list of pairs: the first part is the value the row holds, the second the text shown, so
// "F" is stored while "Física" is read on the screen. Changing a first part would leave rows
// already saved without a matching entry.
CampoDeclarado escolhas(const char* coluna, const QString& rotulo, const char* pagina, QList<Escolha> lista)
{
    CampoDeclarado c = campo(coluna, rotulo, pagina, Editor::Escolhas);
    c.escolhas = std::move(lista);
    return c;
}

// A list filled by a query: the row keeps the column named by chave and the user sees the one
// named by exibe. TextoLista gives back the shown text, which is how the hooks get a state's or
// country's name from its code.
CampoDeclarado lista(const char* coluna, const QString& rotulo, const QString& sql, const char* chave, const char* exibe)
{
    CampoDeclarado c = campo(coluna, rotulo, "Dados Pessoais", Editor::ListaConsulta);
    c.consulta = sql;
    c.consultaChave = QString::fromLatin1(chave);
    c.consultaExibe = QString::fromLatin1(exibe);
    return c;
}

// A code typed or searched in another table, with the name shown beside it. The colunaNome given
// here must be the one the hooks in declaracao write the name to, otherwise the name found would
// not appear next to its code.
CampoDeclarado vinculo(const char* coluna, const QString& rotulo, const char* tabela, const QString& titulo,
                       const char* colunaNome)
{
    CampoDeclarado c = campo(coluna, rotulo, "Outros", Editor::CodigoNome);
    c.pesquisa = {QString::fromLatin1(tabela), QStringLiteral("codigo"), QStringLiteral("nome"),
                  QStringLiteral("codigo, nome"), {}, titulo};
    c.colunaNome = QString::fromLatin1(colunaNome);
    return c;
}

QList<CampoDeclarado> camposCliente()
{
    const char* dp = "Dados Pessoais";
    // The shown texts of the marital status are also the stored values, final period included, so
    // correcting one of them here would cut it off from the rows already saved.
    QList<CampoDeclarado> f = {
        [] { CampoDeclarado c = CampoCodigo(); c.pagina = QStringLiteral("Dados Pessoais"); return c; }(),
        escolhas("pessoa", QStringLiteral("Pessoa"), dp, {{"F", QStringLiteral("Física")}, {"J", QStringLiteral("Jurídica")}}),
        campo("nome", QStringLiteral("Nome"), dp, Editor::Texto, 100),
        campo("fantasia", QStringLiteral("Nome Fantasia"), dp, Editor::Texto, 100),
        mascarado("cpf", QStringLiteral("CPF"), kMascaraCPF),
        campo("rg", QStringLiteral("RG"), dp, Editor::Texto, 12),
        mascarado("cnpj", QStringLiteral("CNPJ"), kMascaraCNPJ),
        campo("ie", QStringLiteral("Inscrição Estadual"), dp, Editor::Texto, 20),
        campo("ip", QStringLiteral("Inscrição Produtor"), dp, Editor::Texto, 20),
        campo("inscricao_municipal", QStringLiteral("Inscrição Municipal"), dp, Editor::Texto, 20),
        campo("nascimento", QStringLiteral("Nascimento"), dp, Editor::Data),
        escolhas("sexo", QStringLiteral("Sexo"), dp, {{"M", QStringLiteral("Masculino")}, {"F", QStringLiteral("Feminino")}}),
        escolhas("estado_civil", QStringLiteral("Estado Civil"), dp,
                 {{QStringLiteral("Solteiro(a)."), QStringLiteral("Solteiro(a).")},
                  {QStringLiteral("Casado(a)."), QStringLiteral("Casado(a).")},
                  {QStringLiteral("Divorciado(a)."), QStringLiteral("Divorciado(a).")},
                  {QStringLiteral("Viúvo(a)."), QStringLiteral("Viúvo(a).")},
                  {QStringLiteral("Outro."), QStringLiteral("Outro.")}}),
        campo("apelido", QStringLiteral("Apelido"), dp, Editor::Texto, 45),
        campo("email", QStringLiteral("E-mail"), dp, Editor::Texto, 45),
        mascarado("telefone", QStringLiteral("Telefone Fixo"), kMascaraTelefone),
        mascarado("celular", QStringLiteral("Telefone Celular"), kMascaraCelular),
        escolhas("contribuinte_icms", QStringLiteral("Indicador da Ie do Destinatário"), dp,
                 {{1, QStringLiteral("1-Contribuinte")}, {2, QStringLiteral("2-Isento")}, {9, QStringLiteral("9-Não Contribuinte")}}),
        campo("endereco", QStringLiteral("Endereço"), dp),
        campo("numero", QStringLiteral("Número"), dp),
        campo("complemento", QStringLiteral("Complemento"), dp, Editor::Texto, 100),
        campo("bairro", QStringLiteral("Bairro"), dp),
        mascarado("cep", QStringLiteral("CEP"), kMascaraCEP),
        lista("codigo_pais", QStringLiteral("País"), QStringLiteral("select codigo, nome from paises order by nome"), "codigo",
              "nome"),
        lista("codigo_estado", QStringLiteral("Estado"),
              QStringLiteral("select distinct codigo_estado, sigla_estado from cidades order by sigla_estado"),
              "codigo_estado", "sigla_estado"),
        [] {
            // The city list is built for the chosen state. Whoever sets both fields therefore has
            // to set the state first, as BuscarDadosPublicos and EscolherEndereco do.
            CampoDeclarado c = lista("codigo_cidade", QStringLiteral("Cidade"),
                                     QStringLiteral("select codigo_cidade, nome_cidade from cidades "
                                                    "where sigla_estado = :pDEP order by nome_cidade"),
                                     "codigo_cidade", "nome_cidade");
            c.depende = QStringLiteral("codigo_estado");
            return c;
        }(),
        lista("codigo_grupo", QStringLiteral("Grupo"), QStringLiteral("select codigo, nome from grupos_clientes order by nome"),
              "codigo", "nome"),
        campo("data_cadastro", QStringLiteral("Data Cadastro"), dp, Editor::Rotulo),
        escolhas("ativo", QStringLiteral("Ativo?"), dp, {{true, QStringLiteral("Sim")}, {false, QStringLiteral("Não")}}),
        campo("imagem", QStringLiteral("Foto"), dp, Editor::Imagem),
    };
    const char* lt = "Local Trabalho";
    // The third number is the limit passed to campo. The labels are plain char pointers, so they
    // are converted from UTF-8 to keep accents such as the one in "Cônjuge".
    for (auto [c, r, n] : {std::tuple{"nome_empresa", "Empresa", 45}, {"endereco_empresa", "Endereço Empresa", 45},
                           {"cargo", "Cargo", 25}, {"telefone_empresa", "Telefone Empresa", 15},
                           {"nome_empresa_conj", "Empresa Cônjuge", 45}, {"cargo_conj", "Cargo Cônjuge", 25},
                           {"telefone_empresa_conj", "Telefone Empresa Cônjuge", 15}})
        f.append(campo(c, QString::fromUtf8(r), lt, Editor::Texto, n));
    for (auto [c, r] : {std::pair{"referencia_pessoal1", "Referência Pessoal 1"}, {"referencia_pessoal2", "Referência Pessoal 2"},
                        {"referencia_comercial1", "Referência Comercial 1"}, {"referencia_comercial2", "Referência Comercial 2"},
                        {"avalista", "Avalista"}, {"avalista1", "Avalista 2"}, {"autoriza1", "Autorização De Compra"},
                        {"autoriza2", "Autorização De Compra 2"}})
        f.append(campo(c, QString::fromUtf8(r), "Referências", Editor::Texto, 100));
    const char* ou = "Outros";
    f.append(campo("limite", QStringLiteral("Limite Compra"), ou, Editor::Valor));
    f.append(campo("data", QStringLiteral("Data"), ou, Editor::Data));
    f.append(campo("situacao", QStringLiteral("Situação"), ou, Editor::Texto, 15));
    f.append(campo("informacao", QStringLiteral("Informação"), ou, Editor::Texto));
    f.append(campo("gerente", QStringLiteral("Gerente"), ou, Editor::Texto, 15));
    f.append(campo("obs", QStringLiteral("Observações"), ou, Editor::Memo));
    f.append(campo("obs2_clientes", QStringLiteral("Observações 2"), ou, Editor::Memo));
    f.append(campo("receber", QStringLiteral("Mensagem Relatório Contas A Receber"), ou, Editor::Texto, 50));
    f.append(campo("credito_compra", QStringLiteral("Crédito Compra"), ou, Editor::Valor));
    f.append(escolhas("credito", QStringLiteral("Crédito"), ou, {{"P", QStringLiteral("Positivo")}, {"N", QStringLiteral("Negativo")}}));
    f.append(escolhas("spc", QStringLiteral("SPC"), ou, {{"N", QStringLiteral("Não")}, {"S", QStringLiteral("Sim")}}));
    f.append(escolhas("permitir_venda_prazo", QStringLiteral("Permitir Venda a Prazo"), ou,
                      {{"N", QStringLiteral("Não")}, {"S", QStringLiteral("Sim")}}));
    f.append(campo("aceitar_cheque", QStringLiteral("Aceitar Cheque"), ou, Editor::Caixa));
    {
        // The description serves as both key and shown text, so the customer keeps the words
        // themselves and not a code: renaming an entry in parcelas does not rename it in the
        // customers that use it.
        CampoDeclarado c = campo("parcelamento_padrao", QStringLiteral("Parcelamento Padrão Para Vendas A Prazo"), ou,
                                 Editor::ListaConsulta);
        c.consulta = QStringLiteral("SELECT descricao FROM parcelas ORDER BY descricao");
        c.consultaChave = c.consultaExibe = QStringLiteral("descricao");
        f.append(c);
    }
    f.append(campo("renova_contrato", QStringLiteral("Renovação"), ou, Editor::Rotulo));
    f.append(vinculo("vincula_vendedor", QStringLiteral("Vendedor Vinculado"), "vendedores", QStringLiteral("Pesquisa De Vendedor"),
                     "nome_vincula_vendedor"));
    f.append(vinculo("codigo_cobrador", QStringLiteral("Cobrador"), "cobradores", QStringLiteral("Pesquisa De Cobradores"),
                     "nome_cobrador"));
    // The collector's name is a field of the record in its own right, unlike the names of the
    // linked seller and partner, so aoMudarLinha does not have to look it up.
    f.append(campo("nome_cobrador", QStringLiteral("Nome Cobrador"), ou, Editor::Rotulo));
    f.append(vinculo("codigo_vincula_parceiro", QStringLiteral("Parceiro Vinculado"), "parceiros",
                     QStringLiteral("Pesquisa De Parceiros"), "edtparceiro"));
    for (auto [c, r] : {std::pair{"pontos", "Programa de Pontos"}, {"ultima_compra", "Última Compra"},
                        {"ultimo_pagto", "Último Pagamento"}, {"codigo_vendedor", "Código Vendedor"},
                        {"nome_vendedor", "Último Vendedor"}})
        f.append(campo(c, QString::fromUtf8(r), ou, Editor::Rotulo));
    const char* de = "Dependentes";
    f.append(campo("nome_conjuge", QStringLiteral("Cônjuge"), de, Editor::Texto, 45));
    f.append(campo("nascimento_conjuge", QStringLiteral("Nascimento Cônjuge"), de, Editor::Data));
    f.append(campo("filiacao1", QStringLiteral("Filiação 1"), de, Editor::Texto, 45));
    f.append(campo("filiacao2", QStringLiteral("Filiação 2"), de, Editor::Texto, 45));
    // Three columns for each of four dependents, numbered at the end of the name: i = 2 gives
    // nome_dependente2, nascimento_dependente2 and sexo_dependente2. The temporary byte array
    // lives until the call ends, and campo copies the name into a QString before that.
    for (int i = 1; i <= 4; ++i) {
        const QByteArray n = QByteArray::number(i);
        f.append(campo(QByteArray("nome_dependente" + n).constData(), QStringLiteral("Dependente %1").arg(i), de,
                       Editor::Texto, 45));
        f.append(campo(QByteArray("nascimento_dependente" + n).constData(), QStringLiteral("Nascimento %1").arg(i), de,
                       Editor::Data));
        f.append(escolhas(QByteArray("sexo_dependente" + n).constData(), QStringLiteral("Sexo %1").arg(i), de,
                          {{"M", QStringLiteral("M")}, {"F", QStringLiteral("F")}}));
    }
    return f;
}

// Settings key kept apart for each user: with a user logged in the name becomes
// "user/CampoPesquisa", and without one the bare name is used, shared by whoever works with no
// login.
QString chaveUsuario(const char* nome)
{
    const QString u = Shell().UsuarioAtual();
    return u.isEmpty() ? QString::fromLatin1(nome) : u + QLatin1Char('/') + QString::fromLatin1(nome);
}

// Goes by the country's name in the list and not by its code, ignoring case and outer spaces. A
// country left empty is not Brazil, so the state and city stay disabled and validar asks for the
// RG.
bool brasil(const ControladorRegistro& c)
{
    const QString pais = c.TextoLista(QStringLiteral("codigo_pais")).trimmed();
    return pais.compare(QLatin1String("BRASIL"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Reads the form's switches for one station. A station with no row gets the defaults of
// ParametrosCliente.
ParametrosCliente LerParametrosCliente(int estacao, QSqlDatabase db)
{
    ParametrosCliente p;
    const auto l = LerLinhas({QStringLiteral("SELECT * FROM parametros_clientes WHERE estacao = :nEst"),
                              {{QStringLiteral(":nEst"), estacao}}},
                             db);
    if (l.isEmpty()) return p;
    const QVariantMap& r = l.first();
    p.obrigaCpfCnpj = r.value(QStringLiteral("obriga_cpf_cnpj")).toBool();
    // These two go through verdadeiro because they may hold "S" or "N": QVariant's own toBool
    // takes any text but an empty one, "0" and "false" as true, so "N" would turn the requirement
    // on.
    p.obrigaEndereco = verdadeiro(r.value(QStringLiteral("obriga_endereco")));
    p.obrigaTelefone = verdadeiro(r.value(QStringLiteral("obriga_telefone")));
    p.pedirSenhaParaAlterar = r.value(QStringLiteral("pedir_senha_para_alterar")).toBool();
    // A null or absent value counts as switched on, while a stored false still turns it off.
    const QVariant adic = r.value(QStringLiteral("adicionar_colunas_contapagas"));
    p.adicionarColunasContaPagas = adic.isNull() ? true : adic.toBool();
    return p;
}

// The clock can be given by the caller, which lets the dates of registration and renewal be
// computed for a chosen day; an empty function falls back on the system date. The declaration's
// hooks capture this object, so it must stay at the same address for as long as the controller
// lives.
CadastroClientes::CadastroClientes(QSqlDatabase db, std::function<QDate()> hoje)
    : db_(db), hoje_(hoje ? std::move(hoje) : [] { return QDate::currentDate(); })
{
    controlador_ = std::make_unique<ControladorRegistro>(declaracao(), db_);
}

CadastroClientes::~CadastroClientes() = default;

// Joins the field list to the rules of the register. The hooks run later, at the controller's
// call: aoIncluir and aoAlterar when editing starts, aoMudarValor as values change, validar and
// then antesDeGravar at the save. Those that need the parameters, the clock or the interlocutor
// capture this; the others work on the controller they are given.
RegistroDeclaracao CadastroClientes::declaracao()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroClientes"), QStringLiteral("Cadastro de Clientes"), QStringLiteral("clientes"));
    d.estilo = true;
    d.pesquisaAoSair = true;
    d.mascarasGenericas = false;
    d.focoInclusao = QStringLiteral("cpf");
    d.focoAlteracao = QString();
    d.mensagemFalhaExclusao = QStringLiteral("Não é possível excluir este registro!");
    d.dependentes = DependentesCliente();
    d.colunasPesquisa = kColunasPesquisa;
    d.colunasGrade = {{QStringLiteral("codigo"), QStringLiteral("Código")},   {QStringLiteral("nome"), QStringLiteral("Nome")},
                      {QStringLiteral("cpf"), QStringLiteral("CPF")},         {QStringLiteral("cnpj"), QStringLiteral("CNPJ")},
                      {QStringLiteral("telefone"), QStringLiteral("Telefone")}, {QStringLiteral("celular"), QStringLiteral("Celular")},
                      {QStringLiteral("endereco"), QStringLiteral("Endereço")}, {QStringLiteral("nome_cidade"), QStringLiteral("Cidade")},
                      {QStringLiteral("nome_estado"), QStringLiteral("UF")},  {QStringLiteral("credito"), QStringLiteral("Crédito")},
                      {QStringLiteral("spc"), QStringLiteral("SPC")}};
    d.campos = camposCliente();
    // Pages with no declared field behind them; none of the fields in camposCliente names either
    // one.
    d.paginasExtras = {QStringLiteral("Veiculos"), QStringLiteral("Financeiro")};
    // Starting values of a new customer. The two extras are cleared so that nothing kept from an
    // earlier record, such as a repeated CPF the user accepted, carries over to this one.
    d.aoIncluir = [this](ControladorRegistro& c) {
        c.SetValor(QStringLiteral("pessoa"), QStringLiteral("F"));
        c.SetValor(QStringLiteral("sexo"), QStringLiteral("M"));
        c.SetValor(QStringLiteral("credito"), QStringLiteral("P"));
        c.SetValor(QStringLiteral("spc"), QStringLiteral("N"));
        // A private person (the new row's kind) is no ICMS contributor; a company is, unless told otherwise.
        c.SetValor(QStringLiteral("contribuinte_icms"), 9);
        c.SetValor(QStringLiteral("codigo_pais"), 1058);
        c.SetValor(QStringLiteral("data_cadastro"), hoje_());
        c.SetExtra(QStringLiteral("credito_antigo"), QVariant());
        c.SetExtra(kCpfAceito, QVariant());
    };
    // With the parameter on, a change starts only after the manager's check passes; with it off,
    // the && stops before the check and nobody is asked. A false result keeps the record out of
    // editing.
    d.antesAlterar = [this](ControladorRegistro& c) {
        if (parametros_.pedirSenhaParaAlterar && !Shell().VerificaUsuarioGerente()) {
            c.Focar(QStringLiteral("incluir"));
            return false;
        }
        return true;
    };
    d.aoAlterar = [](ControladorRegistro& c) {
        c.SetExtra(QStringLiteral("credito_antigo"), c.Valor(QStringLiteral("credito_compra")));
    };
    // The two tests are not mirror images by accident of style: CPF and RG are open unless the
    // type is J, while CNPJ and trade name need J. An empty type is thus treated as an individual,
    // the same reading validar uses.
    d.habilitado = [](const ControladorRegistro& c, const QString& coluna) {
        const QString pessoa = c.Texto(QStringLiteral("pessoa"));
        if (coluna == QLatin1String("cpf") || coluna == QLatin1String("rg")) return pessoa != QLatin1String("J");
        if (coluna == QLatin1String("cnpj") || coluna == QLatin1String("fantasia")) return pessoa == QLatin1String("J");
        if (coluna == QLatin1String("codigo_estado") || coluna == QLatin1String("codigo_cidade")) return brasil(c);
        return true;
    };
    // Keeps dependent fields in step with the one just changed. Setting a value here can run this
    // hook again for that column, so the order of the assignments inside a branch counts.
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        if (coluna == QLatin1String("pessoa")) {
            const QString p = c.Texto(coluna);
            if (p == QLatin1String("F")) {
                c.SetValor(QStringLiteral("contribuinte_icms"), 9);
                c.Focar(QStringLiteral("cpf"));
            } else if (p == QLatin1String("J")) {
                // Only the value set for individuals is replaced: 9 becomes 1, but a company
                // already marked 2 keeps its 2. Going back to F, by contrast, sets 9 whatever was
                // there.
                if (c.Valor(QStringLiteral("contribuinte_icms")).toInt() == 9) c.SetValor(QStringLiteral("contribuinte_icms"), 1);
                c.Focar(QStringLiteral("cnpj"));
            }
        } else if (coluna == QLatin1String("codigo_estado")) {
            // The state list shows sigla_estado, so nome_estado receives the abbreviation, and
            // that is what ValidarIE is given later. The city is emptied next because it belonged
            // to the previous state.
            c.SetValor(QStringLiteral("nome_estado"), c.TextoLista(coluna).trimmed());
            c.SetValor(QStringLiteral("codigo_cidade"), QVariant());
            c.SetValor(QStringLiteral("nome_cidade"), QVariant());
        } else if (coluna == QLatin1String("codigo_cidade")) {
            c.SetValor(QStringLiteral("nome_cidade"), c.TextoLista(coluna));
        } else if (coluna == QLatin1String("codigo_pais")) {
            // The codes are cleared before the names are written: clearing the state runs its own
            // branch, which rewrites nome_estado and empties nome_cidade, so EX and EXTERIOR have
            // to come last to remain.
            if (!brasil(c)) {
                c.SetValor(QStringLiteral("codigo_estado"), QVariant());
                c.SetValor(QStringLiteral("codigo_cidade"), QVariant());
                c.SetValor(QStringLiteral("nome_estado"), QStringLiteral("EX"));
                c.SetValor(QStringLiteral("nome_cidade"), QStringLiteral("EXTERIOR"));
            } else if (c.Texto(QStringLiteral("nome_estado")) == QLatin1String("EX")) {
                c.SetValor(QStringLiteral("nome_estado"), QVariant());
                c.SetValor(QStringLiteral("nome_cidade"), QVariant());
            }
        } else if (coluna == QLatin1String("codigo_cobrador")) {
            // Looks the typed code up and shows the name beside it, with kSemVinculo as the text
            // for no link. A code of 0 is handled like an empty one, since no link may be stored
            // either way.
            auto v = Verificacao(coluna, QStringLiteral("nome_cobrador"),
                                 QStringLiteral("select nome from cobradores where codigo = :nCod"), kSemVinculo);
            v.zeroEhVazio = true;
            VerificaCodigo(c, v);
        } else if (coluna == QLatin1String("codigo_vincula_parceiro")) {
            auto v = Verificacao(coluna, QStringLiteral("edtparceiro"),
                                 QStringLiteral("select nome from parceiros where codigo = :nCod"), kSemVinculo);
            v.zeroEhVazio = true;
            v.codigoAoFalhar = v.codigoQuandoVazio = 0;
            VerificaCodigo(c, v);
        } else if (coluna == QLatin1String("vincula_vendedor")) {
            auto v = Verificacao(coluna, QStringLiteral("nome_vincula_vendedor"),
                                 QStringLiteral("select nome from vendedores where codigo = :nCod"), kSemVinculo);
            v.zeroEhVazio = true;
            VerificaCodigo(c, v);
        }
    };
    d.aoMudarLinha = [](ControladorRegistro& c) {
        // the names shown beside the partner and seller codes, which the row does not keep
        for (auto [col, nome, sql] : {std::tuple{"codigo_vincula_parceiro", "edtparceiro", "select nome from parceiros where codigo = :nCod"},
                                      {"vincula_vendedor", "nome_vincula_vendedor", "select nome from vendedores where codigo = :nCod"}}) {
            // A null code reads as 0 here, so customers without a link show the no-link text and
            // cost no query while the user moves through the rows.
            const qint64 codigo = c.Valor(QString::fromLatin1(col)).toLongLong();
            c.SetExtra(QString::fromLatin1(nome),
                       codigo == 0 ? kSemVinculo : NomePorCodigo(QString::fromLatin1(sql), codigo, c.Banco()));
        }
    };
    d.validar = [this](ControladorRegistro&) { return validar(); };
    // The store credit is a balance the sales, returns and receipts move by their own amounts: a
    // credit typed here is written only over the balance the change started from.
    d.antesDeGravar = [](ControladorRegistro& c, QSqlDatabase db) {
        // The two checks never both apply: the CPF one acts on a new row, the credit one on a
        // changed row. Both need to run in the save's transaction, because what they compare may
        // have changed since validar ran.
        cpfDeOutraEstacao(c, db);
        if (c.EstadoAtual() != Estado::Alterando || !c.Alterado(QStringLiteral("credito_compra"))) return;
        // FOR UPDATE holds the customer's row until the transaction ends, so no sale or receipt
        // can move the balance between this comparison and the write. The row is found by the
        // original code, the one it has in the database.
        const QVariant agora = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(credito_compra, 0) FROM clientes WHERE "
                                                                "codigo = :pCOD FOR UPDATE"),
                                                 {{QStringLiteral(":pCOD"), c.ValorOriginal(QStringLiteral("codigo"))}}, db);
        if (!agora.isValid()) return;  // gone: the save says so
        const QVariant antes = c.ValorOriginal(QStringLiteral("credito_compra"));
        // A null balance at the start counts as zero, as COALESCE does on the database side, so
        // null against 0 is no difference. Example: the change began at 50.00 and a sale elsewhere
        // used 20.00, so the row now says 30.00; the two differ and the save is refused, since
        // writing the typed figure would erase that sale.
        const Decimal inicio = antes.isNull() ? Decimal() : Decimal::fromString(antes.toString());
        const Decimal atual = Decimal::fromString(agora.toString());
        if (atual == inicio) return;
        throw ERecusaRegistro({QStringLiteral("O Crédito Compra deste cliente mudou em outra estação enquanto era alterado aqui "
                                              "(de %1 para %2) e não foi gravado: abandone a alteração e altere-o de novo.")
                                   .arg(inicio.toStringBR(2, true), atual.toStringBR(2, true)),
                               QStringLiteral("credito_compra")});
    };
    // A CNPJ is searched by equality after the key is put in the punctuated form, so bare digits
    // find a number stored with dots, slash and dash. For other columns the empty optional leaves
    // the search to the controller.
    d.pesquisaEspecial = [](const ColunaInfo& coluna, const QString& chave) -> std::optional<ConsultaPesquisa> {
        if (coluna.nome != QLatin1String("cnpj")) return std::nullopt;
        return ConsultaPesquisa{QStringLiteral("SELECT * FROM clientes WHERE cnpj = :nvalor "),
                                {{QStringLiteral(":nvalor"), FormataCNPJ(chave)}}};
    };
    return d;
}

void CadastroClientes::Abrir()
{
    // Parameters are read before the controller opens, so its hooks find them loaded.
    parametros_ = LerParametrosCliente(funcoes::NumeroEstacao(), db_);
    controlador_->Abrir();
    opcaoSalva_ = platform::Settings::value(kGrupoPesquisaClientes, chaveUsuario("CampoPesquisa"), 0).toInt();
    // The stored option is only a position in the list, and the list may be shorter than when it
    // was saved. An index outside it, such as 40 with 37 options, falls back to the first; this
    // has to wait until the controller is open and can tell how many there are.
    if (opcaoSalva_ < 0 || opcaoSalva_ >= controlador_->OpcoesPesquisa().size()) opcaoSalva_ = 0;
    chaveSalva_ = platform::Settings::value(kGrupoPesquisaClientes, chaveUsuario("ChavePesquisa")).toString();
}

// The option and the key are stored before the search runs, so even a search that finds nothing is
// offered again at the next Abrir.
bool CadastroClientes::Pesquisar(int opcao, const QString& chave)
{
    opcaoSalva_ = opcao;
    chaveSalva_ = chave;
    platform::Settings::setValue(kGrupoPesquisaClientes, chaveUsuario("CampoPesquisa"), opcao);
    platform::Settings::setValue(kGrupoPesquisaClientes, chaveUsuario("ChavePesquisa"), chave);
    // nothing typed lists every customer, a page at a time
    if (chave.trimmed().isEmpty()) return controlador_->Listar(opcao);
    return controlador_->Pesquisar(opcao, chave);
}

// Looks for another customer with the same document and leaves the name found in the extra
// "clientejaexiste". The column name becomes part of the SQL text, so callers must pass a fixed
// name, as they do with cpf and cnpj; the document itself is bound. The comparison is made on the
// text with its mask.
bool CadastroClientes::documentoRepetido(const QString& coluna, bool deOutros)
{
    const QString doc = controlador_->Texto(coluna);
    funcoes::Parametros ps{{QStringLiteral(":nDoc"), doc}};
    QString sql = QStringLiteral("select nome from clientes where %1 = :nDoc").arg(coluna);
    const QVariant proprio = controlador_->ValorOriginal(QStringLiteral("codigo"));
    // A customer being changed is already in the table and would match itself, so its own code is
    // left out. A new row has no original code, and then there is nothing to exclude.
    if (deOutros && !proprio.isNull()) {
        sql += QStringLiteral(" and codigo <> :pCOD");
        ps.emplace_back(QStringLiteral(":pCOD"), proprio);
    }
    const QVariant nome = funcoes::ValorSQL(sql + QStringLiteral(" limit 1"), ps, db_);
    if (!nome.isValid()) return false;
    controlador_->SetExtra(QStringLiteral("clientejaexiste"), nome);
    return true;
}

// Checks a field when the user leaves it; false means the user is kept there. Outside editing
// there is nothing to check. Empty documents pass here, since whether they are required is decided
// by validar.
bool CadastroClientes::AoSairCampo(const QString& coluna)
{
    ControladorRegistro& c = *controlador_;
    if (!c.Editando()) return true;
    const QString col = coluna.toLower();
    if (col == QLatin1String("cpf") || col == QLatin1String("cnpj")) {
        const bool cpf = col == QLatin1String("cpf");
        const QString digitos = semPontuacao(c.Texto(col), QStringLiteral("./-"));
        if (digitos.isEmpty()) return true;
        if (!(cpf ? funcoes::ValidaCPF(digitos) : funcoes::ValidaCNPJ(digitos))) {
            // The invalid number is erased, so a second attempt to leave finds the field empty and
            // passes; without this the user could not get out before typing a valid one.
            c.SetValor(col, QVariant());
            interlocutor().aviso(cpf ? QStringLiteral("CPF inválido !") : QStringLiteral("CNPJ inválido !"));
            c.Focar(col);
            return false;
        }
        const QString pessoa = c.Texto(QStringLiteral("pessoa"));
        // Asked only while changing an existing customer and only for the document that fits its
        // type. For a new individual the question waits for validar, so it is not put twice. The
        // order of the && terms matters: the query runs before the question, which appears only if
        // a match exists.
        if (c.EstadoAtual() == Estado::Alterando && pessoa == (cpf ? QLatin1String("F") : QLatin1String("J"))
            && documentoRepetido(col, true)
            && !interlocutor().pergunta(cpf ? QStringLiteral("CPF já cadastrado, deseja continuar assim mesmo?")
                                            : QStringLiteral("CNPJ já cadastrado, deseja continuar assim mesmo?"))) {
            c.Focar(col);
            return false;
        }
    } else if (col == QLatin1String("ie")) {
        const QString ie = c.Texto(col).trimmed();
        if (ie.isEmpty()) return true;
        // The rules for a state registration differ by state, which is why the state's
        // abbreviation goes along with the number.
        const QString erro = VIRaValidador::ValidarIE(ie, c.Texto(QStringLiteral("nome_estado")).trimmed());
        if (!erro.isEmpty()) {
            interlocutor().aviso(QStringLiteral("Inscrição Estadual inválida !\r\n") + erro);
            c.Focar(col);
            return false;
        }
    } else if (col == QLatin1String("credito_compra")) {
        // a change the manager did not release is undone here, and the save goes on with the value before
        conferirCredito();
    }
    return true;
}

// Lets a changed store credit stand only with the manager's release; otherwise the original value
// is put back and false returned. New customers and unchanged credit pass without a check. No
// release is remembered here, so a credit still changed at the save goes through the manager's
// check again, even if it was released on leaving the field.
bool CadastroClientes::conferirCredito()
{
    ControladorRegistro& c = *controlador_;
    if (c.EstadoAtual() != Estado::Alterando || !c.Alterado(QStringLiteral("credito_compra"))) return true;
    if (Shell().VerificaUsuarioGerente()) return true;
    c.SetValor(QStringLiteral("credito_compra"), c.ValorOriginal(QStringLiteral("credito_compra")));
    return false;
}

// Checks the whole row before a save and stops at the first problem, returning its message and the
// column to focus; an empty optional lets the save go on. It also writes to the row: it may
// restore the credit, fill the renewal date and record an accepted duplicate CPF.
std::optional<Recusa> CadastroClientes::validar()
{
    ControladorRegistro& c = *controlador_;
    const bool empresa = c.Texto(QStringLiteral("pessoa")) == QLatin1String("J");
    const QString cpf = semPontuacao(c.Texto(QStringLiteral("cpf")), QStringLiteral(".- "));
    const QString cnpj = semPontuacao(c.Texto(QStringLiteral("cnpj")), QStringLiteral("./- "));
    if (parametros_.obrigaCpfCnpj) {
        if (empresa && cnpj.isEmpty()) return Recusa{QStringLiteral("Obrigatório informar CNPJ!"), QStringLiteral("cnpj")};
        if (!empresa && cpf.isEmpty()) return Recusa{QStringLiteral("Obrigatório informar CPF!"), QStringLiteral("cpf")};
    }
    if (parametros_.obrigaEndereco) {
        // Checked in the order of this list, so the user is led to the first gap. The punctuation
        // is stripped first, which makes a CEP holding only its dash count as missing.
        for (auto [col, msg] : {std::pair{"endereco", "Obrigatório informar o Endereço!"},
                                {"numero", "Obrigatório informar o  número!"},
                                {"bairro", "Obrigatório informar o Bairro!"},
                                {"cep", "Obrigatório informar o CEP!"},
                                {"nome_estado", "Obrigatório informar o Estado!"},
                                {"nome_cidade", "Obrigatório informar a Cidade!"}}) {
            const QString coluna = QString::fromLatin1(col);
            if (semPontuacao(c.Texto(coluna), QStringLiteral(".-")).isEmpty()) {
                // The state's and city's names are not fields of the form but follow from their
                // lists, so the focus goes to the list where the user can fill them.
                const QString foco = coluna == QLatin1String("nome_estado") ? QStringLiteral("codigo_estado")
                    : coluna == QLatin1String("nome_cidade")                ? QStringLiteral("codigo_cidade")
                                                                            : coluna;
                return Recusa{QString::fromUtf8(msg), foco};
            }
        }
    }
    // One number is enough: the refusal comes only when both the landline and the mobile are empty
    // once their masks are removed.
    if (parametros_.obrigaTelefone && semPontuacao(c.Texto(QStringLiteral("telefone")), QStringLiteral(".-() ")).isEmpty()
        && semPontuacao(c.Texto(QStringLiteral("celular")), QStringLiteral(".-() ")).isEmpty())
        return Recusa{QStringLiteral("Obrigatório informar pelo menos um Telefone!"), QStringLiteral("telefone")};
    // A document typed into the editor of the person type in use must be valid.
    if (!empresa && !cpf.isEmpty() && !funcoes::ValidaCPF(cpf))
        return Recusa{QStringLiteral("CPF inválido !"), QStringLiteral("cpf")};
    if (empresa && !cnpj.isEmpty() && !funcoes::ValidaCNPJ(cnpj))
        return Recusa{QStringLiteral("CNPJ inválido !"), QStringLiteral("cnpj")};
    const QString ie = c.Texto(QStringLiteral("ie")).trimmed();
    if (!ie.isEmpty()) {
        // Repeated here although AoSairCampo checks it too, because the state may have been
        // changed after the number was typed, and a number valid for one state may not be valid
        // for another.
        const QString erro = VIRaValidador::ValidarIE(ie, c.Texto(QStringLiteral("nome_estado")).trimmed());
        if (!erro.isEmpty()) return Recusa{QStringLiteral("Inscrição Estadual inválida !\r\n") + erro, QStringLiteral("ie")};
    }
    // Unlike on leaving the field, an undone credit stops the save here, so the user learns that
    // the row no longer holds the figure typed.
    if (!conferirCredito())
        return Recusa{QStringLiteral("A alteração do Crédito Compra não foi liberada pelo gerente; o valor anterior foi "
                                     "restaurado."),
                      QStringLiteral("credito_compra")};
    // Every saved customer gets a renewal date, starting with today, which Renovar later extends
    // by twelve months. The date is set even if one of the checks below then refuses the save.
    if (c.Texto(QStringLiteral("renova_contrato")).isEmpty()) c.SetValor(QStringLiteral("renova_contrato"), hoje_());
    if (!brasil(c) && c.Texto(QStringLiteral("rg")).trimmed().isEmpty())
        return Recusa{QStringLiteral("Para Cadastrar um cliente extrangeiro, informe um documento nº pode ser o passaporte no "
                                     "campo RG, assim será possivel emitir NFe para o Exterior"),
                      QStringLiteral("rg")};
    // Only a new individual is asked about here. On a no, the refusal carries no text because the
    // user has just answered the question, and only the focus moves to the CPF.
    if (c.EstadoAtual() == Estado::Incluindo && !empresa && !cpf.isEmpty() && documentoRepetido(QStringLiteral("cpf"), false)) {
        if (!interlocutor().pergunta(QStringLiteral("CPF já cadastrado, deseja continuar assim mesmo?")))
            return Recusa{QString(), QStringLiteral("cpf")};
        // Without this mark, cpfDeOutraEstacao would find the same earlier customer inside the
        // transaction and refuse what the user has just allowed.
        c.SetExtra(kCpfAceito, c.Texto(QStringLiteral("cpf")));
    }
    if (c.Texto(QStringLiteral("nome")).trimmed().isEmpty())
        return Recusa{QStringLiteral("O Campo  nome é De Preenchimento Obrigatório!"), QStringLiteral("nome")};
    return std::nullopt;
}

// Extends the customer's renewal by twelve months and returns whether it did; false means the row
// is not being edited or the user declined a second renewal in the month. The new date goes into
// the edited row, so the form has to be in editing first.
bool CadastroClientes::Renovar()
{
    ControladorRegistro& c = *controlador_;
    if (!c.Editando()) return false;
    const QDate hoje = hoje_();
    const QDate atual = c.Valor(QStringLiteral("renova_contrato")).toDate();
    // With no date yet, the first term runs from today, and no line is added to
    // clientes_renovacao: that table receives extensions of an existing date only.
    if (!atual.isValid()) {
        c.SetValor(QStringLiteral("renova_contrato"), hoje.addMonths(12));
        return true;
    }
    const QVariant codigo = c.Valor(QStringLiteral("codigo"));
    // The first day of the current month, from which the last one is derived without knowing its
    // length: for 15 February 2024 it is 1 February, one month later is 1 March, and one day less
    // gives 29 February.
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    const QVariant ja = funcoes::ValorSQL(
        QStringLiteral("select 1 from clientes_renovacao where data_gerada between :pDia and :uDia and codigo_cliente = :pCod"),
        {{QStringLiteral(":pDia"), primeiro}, {QStringLiteral(":uDia"), primeiro.addMonths(1).addDays(-1)},
         {QStringLiteral(":pCod"), codigo}},
        db_);
    if (ja.isValid()
        && !interlocutor().pergunta(QStringLiteral("Já foi gerada uma renovação para este cliente esse mês, deseja renovar  novamente?")))
        return false;
    // Counted from the date in force and not from today, so renewing early loses no days: a term
    // ending 10 May 2024 and renewed on 20 April goes to 10 May 2025. QDate moves a day that does
    // not exist back to the month's end, so 29 February 2024 becomes 28 February 2025.
    const QDate nova = atual.addMonths(12);
    c.SetValor(QStringLiteral("renova_contrato"), nova);
    // The line carries today's date in data_gerada, which is the column the query above looks at
    // when the button is used again in the same month.
    funcoes::ExecuteSQL(QStringLiteral("insert into clientes_renovacao (codigo_cliente, data_gerada, data_renovacao) "
                                       "values (:pCod, :pHoje, :pNova)"),
                        {{QStringLiteral(":pCod"), codigo}, {QStringLiteral(":pHoje"), hoje}, {QStringLiteral(":pNova"), nova}},
                        db_);
    return true;
}

// Suggests an ending for a street or district being typed: the alphabetically first entry of
// enderecos that begins with the text, or an empty string when there is none. Only these two
// columns are accepted, and that limit is also what allows the column name to be placed in the
// SQL.
QString CadastroClientes::Completar(const QString& coluna, const QString& digitado) const
{
    const QString col = coluna.toLower();
    if (digitado.isEmpty() || (col != QLatin1String("endereco") && col != QLatin1String("bairro"))) return {};
    // One prepared query is kept for each column, since this may run at every keystroke; later
    // calls only bind the new text and execute.
    std::unique_ptr<QSqlQuery>& q = completar_[col];
    if (!q) {
        q = std::make_unique<QSqlQuery>(db_);
        q->setForwardOnly(true);
        if (!q->prepare(QStringLiteral("select %1 from enderecos where %1 like :pTXT escape '\\' order by %1 limit 1").arg(col)))
            throw EDatabaseError(q->lastError().text());
    }
    // The typed text is escaped before the wildcard is added, in step with the escape clause of
    // the query, so a typed % or _ stands for itself and only the final % matches the rest of the
    // entry.
    q->bindValue(QStringLiteral(":pTXT"), EscapaLike(digitado) + QLatin1Char('%'));
    if (!q->exec()) {
        // The message is copied before the query is dropped, because the error belongs to it.
        // Dropping it makes the next call prepare a fresh one instead of reusing a statement that
        // failed.
        const QString erro = q->lastError().text();
        q.reset();
        throw EDatabaseError(erro);
    }
    const QString r = q->next() ? q->value(0).toString() : QString();
    // Releases the result but keeps the statement prepared, and must come after the value is read.
    q->finish();
    return r;
}

// Fills the address from an entry picked in the address table; bairro selects the search by
// district, which leaves the street as typed. Returns false and changes nothing when the row is
// not being edited, nothing is picked, or the picked entry is no longer found.
bool CadastroClientes::EscolherEndereco(bool bairro)
{
    ControladorRegistro& c = *controlador_;
    if (!c.Editando()) return false;
    const auto escolhido = Shell().Pesquisar({QStringLiteral("enderecos"), QStringLiteral("codigo"),
                                              bairro ? QStringLiteral("bairro") : QStringLiteral("endereco"),
                                              QStringLiteral("*"), {},
                                              bairro ? QStringLiteral("Pesquisa De Bairro") : QStringLiteral("Pesquisa De Endereços")});
    if (!escolhido) return false;
    const auto linhas = LerLinhas({QStringLiteral("select * from enderecos where codigo = :pCOD"),
                                   {{QStringLiteral(":pCOD"), escolhido->value(QStringLiteral("codigo"))}}},
                                  db_);
    if (linhas.isEmpty()) return false;
    const QVariantMap& e = linhas.first();
    // The state's code must come before the city's: a change of state empties the city, so in the
    // opposite order the city just written would be lost.
    QStringList cols = {QStringLiteral("bairro"), QStringLiteral("nome_estado"), QStringLiteral("nome_cidade"),
                        QStringLiteral("codigo_estado"), QStringLiteral("codigo_cidade"), QStringLiteral("cep")};
    if (!bairro) cols.prepend(QStringLiteral("endereco"));
    // the address's own names stand: the state and city hooks would recompute them
    for (const QString& col : cols) c.SetValor(col, e.value(col));
    c.SetValor(QStringLiteral("nome_estado"), e.value(QStringLiteral("nome_estado")));
    c.SetValor(QStringLiteral("nome_cidade"), e.value(QStringLiteral("nome_cidade")));
    // The focus goes to what is still to be filled in or confirmed: the house number after a
    // district search, the district after a street search.
    c.Focar(bairro ? QStringLiteral("numero") : QStringLiteral("bairro"));
    return true;
}

bool CadastroClientes::CarregarFoto(const QString& arquivo)
{
    // The namespace is needed: inside the class the bare name would find this method and not the
    // shared function that takes the controller and the column.
    return registries::CarregarFoto(*controlador_, QStringLiteral("imagem"), arquivo);
}

// Fills a company's fields from the public lookup by its document. The lookup is made for
// individuals as well, but their answer is not copied into the row, nor is a company's when the
// row is not in editing.
void CadastroClientes::BuscarDadosPublicos()
{
    ControladorRegistro& c = *controlador_;
    const bool empresa = c.Texto(QStringLiteral("pessoa")) == QLatin1String("J");
    const auto dados = Shell().ConsultaPublica(empresa, c.Texto(empresa ? QStringLiteral("cnpj") : QStringLiteral("cpf")));
    if (!dados || !empresa || !c.Editando()) return;
    for (const char* col : {"nome", "fantasia", "endereco", "numero", "complemento", "bairro", "cep", "telefone", "email"}) {
        const QString k = QString::fromLatin1(col);
        // A column the controller does not know is passed over, so the list may name more than the
        // table has.
        if (!c.Coluna(k)) continue;
        QString v = dados->value(k).toString();
        // Answers can be longer than the column, so the text is cut to its size: with a maximum of
        // 100, a name of 120 characters keeps the first 100. A maximum of 0 or less means no cut.
        if (const int max = c.TamanhoMaximo(k); max > 0) v = v.left(max);
        c.SetValor(k, v);
    }
    // The state's and the city's list entries with those texts.
    auto escolher = [&c](const QString& coluna, const QString& texto) {
        // Matches by the shown text, ignoring case, and then sets the stored value. When nothing
        // matches, the field keeps what it had.
        for (const Escolha& e : c.ItensLista(coluna))
            if (e.texto.compare(texto, Qt::CaseInsensitive) == 0) {
                c.SetValor(coluna, e.valor);
                return;
            }
    };
    // The state goes first: its hook empties the city, and the city's list depends on the state
    // chosen.
    escolher(QStringLiteral("codigo_estado"), dados->value(QStringLiteral("uf")).toString());
    escolher(QStringLiteral("codigo_cidade"), dados->value(QStringLiteral("municipio")).toString());
    c.Focar(QStringLiteral("ie"));
}

// Hands the customer's identification to the credit bureau screen, after making sure there is a
// name and the document that fits the person type. Each missing item raises an alert and takes the
// focus to its field.
void CadastroClientes::ConsultarBureau()
{
    ControladorRegistro& c = *controlador_;
    if (c.Texto(QStringLiteral("nome")).trimmed().isEmpty()) {
        interlocutor().alerta(QStringLiteral("o campo  nome Precisa Ser Preenchido"));
        c.Focar(QStringLiteral("nome"));
        return;
    }
    const bool empresa = c.Texto(QStringLiteral("pessoa")) == QLatin1String("J");
    const QString col = empresa ? QStringLiteral("cnpj") : QStringLiteral("cpf");
    // Counts digits only, so a mask with no number in it is seen as not informed.
    if (funcoes::RetornaSomenteNumeros(c.Texto(col)).isEmpty()) {
        interlocutor().alerta(empresa ? QStringLiteral("CNPJ não informado") : QStringLiteral("CPF não informado"));
        c.Focar(col);
        return;
    }
    QVariantMap dados;
    for (const char* k : {"pessoa", "cpf", "cnpj", "nome", "nascimento"}) dados.insert(QString::fromLatin1(k), c.Valor(QString::fromLatin1(k)));
    Shell().ConsultaBureau(dados);
}

// Opens the map for the customer's address. State and city are required, while street and number
// are passed on even when empty. The focus goes to the state list because the city can be chosen
// only after it.
void CadastroClientes::Mapa()
{
    ControladorRegistro& c = *controlador_;
    if (c.Texto(QStringLiteral("nome_estado")).trimmed().isEmpty() || c.Texto(QStringLiteral("nome_cidade")).trimmed().isEmpty()) {
        interlocutor().alerta(QStringLiteral("É necessario Selecionar Um Estado"));
        c.Focar(QStringLiteral("codigo_estado"));
        return;
    }
    QVariantMap dados;
    for (const char* k : {"nome_cidade", "nome_estado", "endereco", "numero"}) dados.insert(QString::fromLatin1(k), c.Valor(QString::fromLatin1(k)));
    Shell().Mapa(dados);
}

void CadastroClientes::FichaCliente()
{
    const QVariant codigo = controlador_->Valor(QStringLiteral("codigo"));
    if (codigo.isNull()) {
        interlocutor().aviso(QStringLiteral("Nenhum Cliente Selecionado !"));
        return;
    }
    Shell().FichaCliente(codigo.toInt());
}

// Takes a photo for the current customer, offering to start a change first when the row is only
// being viewed. Alterar can still refuse, for instance when the manager's check fails, and then
// the camera is not opened. An empty file name means there is no picture, and the old photo stays.
void CadastroClientes::WebCam()
{
    ControladorRegistro& c = *controlador_;
    if (!c.Editando() && !(interlocutor().pergunta(QStringLiteral("Deseja alterar o registro selecionado?")) && c.Alterar())) return;
    const QString arquivo = Shell().WebCam(QStringLiteral("C"));
    if (!arquivo.isEmpty()) CarregarFoto(arquivo);
}

// Prepares the registration of a vehicle and returns the customer's code for it, or nothing when
// the user declines, the save fails or no customer is selected. A row in editing is saved first,
// so the vehicle is tied to a customer that exists in the table; the code is read only after that
// save.
std::optional<int> CadastroClientes::IniciarVeiculo()
{
    ControladorRegistro& c = *controlador_;
    if (c.Editando()) {
        if (!interlocutor().pergunta(QStringLiteral("Para acessar o cadastro de veiculos é necessario salvar o cadastro atual!\r"
                                                    "Deseja salvar para continuar?")))
            return std::nullopt;
        if (!c.Salvar()) return std::nullopt;
    }
    const QVariant codigo = c.Valor(QStringLiteral("codigo"));
    if (codigo.isNull()) return std::nullopt;
    if (!interlocutor().pergunta(QStringLiteral("Deseja iniciar o cadastro do veículo?"))) return std::nullopt;
    return codigo.toInt();
}

int CadastroClientes::TotalClientes() const
{
    return funcoes::ValorSQL(QStringLiteral("select count(codigo) as totalClientesCadastrados from clientes"), {}, db_).toInt();
}

// Tells from a fetched row whether the customer should be marked: negative credit or an SPC record
// is enough by itself, so credito "P" with spc "S" is irregular. Missing or empty columns do not
// mark anyone, and neither do the values aoIncluir gives a new customer.
bool CadastroClientes::SituacaoIrregular(const QVariantMap& linha)
{
    return linha.value(QStringLiteral("credito")).toString() == QLatin1String("N")
        || linha.value(QStringLiteral("spc")).toString() == QLatin1String("S");
}

}  // namespace registries
