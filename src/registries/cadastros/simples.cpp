// The eleven simple registries and the catalogue of the declared registries.
#include "registries/cadastros/cadastros.h"

#include "registries/cadastros/animais.h"
#include "registries/cadastros/parceiros.h"
#include "registries/cadastros/receitas.h"
#include "registries/cadastros/vendedores.h"
#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

#include <limits>

namespace registries {

// The key's field: shown as a label and read-only, so the user cannot edit the code.
CampoDeclarado CampoCodigo(const QString& rotulo)
{
    CampoDeclarado c;
    c.coluna = QStringLiteral("codigo");
    c.rotulo = rotulo;
    c.editor = Editor::Rotulo;
    c.somenteLeitura = true;
    return c;
}

CampoDeclarado CampoTexto(const QString& coluna, const QString& rotulo, int limite)
{
    CampoDeclarado c;
    c.coluna = coluna;
    c.rotulo = rotulo;
    c.limite = limite;
    return c;
}

// A text field with another editor and with forced capitals switched off. The limit is left at
// CampoTexto's default.
CampoDeclarado CampoNumero(const QString& coluna, const QString& rotulo, Editor editor)
{
    CampoDeclarado c = CampoTexto(coluna, rotulo);
    c.editor = editor;
    c.maiusculas = false;
    return c;
}

// Builds a validation for a record that must have both a list choice and a name. The closure
// copies its strings, so it stays usable after the arguments are gone. The list is tested first:
// with both blank, the user hears about the list.
std::function<std::optional<Recusa>(ControladorRegistro&)> ValidaVinculoLista(const QString& colunaLista, const QString& semLista,
                                                                           const QString& semNome, const QString& colunaCopia)
{
    return [=](ControladorRegistro& c) -> std::optional<Recusa> {
        if (c.Texto(colunaLista).trimmed().isEmpty()) return Recusa{semLista, colunaLista};
        if (c.Texto(QStringLiteral("nome")).trimmed().isEmpty()) return Recusa{semNome, QStringLiteral("nome")};
        // The text shown for the choice is stored beside its code, and only once both tests have
        // passed. This makes the validation write to the record, not just judge it.
        c.SetValor(colunaCopia, c.TextoLista(colunaLista));
        return std::nullopt;
    };
}

// The statement must use the placeholder :nCod. The result is an empty string when no value is
// found, so a caller cannot tell that from an empty name.
QString NomePorCodigo(const QString& sql, const QVariant& codigo, QSqlDatabase db)
{
    return funcoes::ValorSQL(sql, {{QStringLiteral(":nCod"), codigo}}, db).toString();
}

// Accepts a whole number with spaces around it: " 42 " gives 42, while "12a", an empty text or a
// number too large for 64 bits gives nullopt.
std::optional<qint64> CodigoDigitado(const QVariant& texto)
{
    bool ok = false;
    const qint64 v = texto.toString().trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// Narrows the typed number to the range of an int. "3000000000" is a valid 64-bit number but
// exceeds 2147483647, so it gives nullopt and callers report it as a code not found instead of
// sending it to the database. Negative numbers within the range pass.
std::optional<qint64> CodigoDeRegistroDigitado(const QVariant& texto)
{
    const std::optional<qint64> codigo = CodigoDigitado(texto);
    if (!codigo || *codigo < std::numeric_limits<int>::min() || *codigo > std::numeric_limits<int>::max()) return std::nullopt;
    return codigo;
}

// Fills in the four usual settings; the others keep their defaults and are set by the caller on
// the returned value, as the vehicle registry does with focoAoAchar.
VerificacaoCodigo Verificacao(const QString& colunaCodigo, const QString& colunaNome, const QString& sql,
                              const QString& textoVazio)
{
    VerificacaoCodigo v;
    v.colunaCodigo = colunaCodigo;
    v.colunaNome = colunaNome;
    v.sql = sql;
    v.textoVazio = textoVazio;
    return v;
}

// Checks the typed code in one column and puts the matching name in another. It returns true only
// when a code was found; a blank code and an unknown one both give false, but only the unknown one
// brings a message. The statement in v must use :nCod.
bool VerificaCodigo(ControladorRegistro& c, const VerificacaoCodigo& v)
{
    // The name goes to the column if the registry has it, otherwise to an extra value under the
    // same key, so a form can show a name that its table does not store.
    auto nome = [&](const QString& texto) {
        if (c.Coluna(v.colunaNome)) c.SetValor(v.colunaNome, texto);
        else c.SetExtra(v.colunaNome, texto);
    };
    const QString texto = c.Texto(v.colunaCodigo).trimmed();
    // Blank, or "0" where the registry treats zero as blank, is not an error. The code may be
    // replaced by a configured value, and the name becomes the text set for blank. The comparison
    // is textual, so "00" does not count as zero here and is looked up.
    if (texto.isEmpty() || (v.zeroEhVazio && texto == QLatin1String("0"))) {
        if (v.codigoQuandoVazio.isValid()) c.SetValor(v.colunaCodigo, v.codigoQuandoVazio);
        nome(v.textoVazio);
        return false;
    }
    const std::optional<qint64> codigo = CodigoDeRegistroDigitado(texto);
    // A code that cannot be parsed yields an invalid value without a query, and so shares the
    // branch of a code that has no row.
    const QVariant achado = codigo ? funcoes::ValorSQL(v.sql, {{QStringLiteral(":nCod"), *codigo}}, c.Banco()) : QVariant();
    if (!achado.isValid()) {
        // The code and the name are both reset before the message, and the focus then returns to
        // the code for another try.
        c.SetValor(v.colunaCodigo, v.codigoAoFalhar);
        nome(v.textoVazio);
        c.interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        c.Focar(v.colunaCodigo);
        return false;
    }
    nome(achado.toString());
    // The focus moves on only if the caller named a target; otherwise it is left where it is.
    if (!v.focoAoAchar.isEmpty()) c.Focar(v.focoAoAchar);
    return true;
}

// Starts a declaration from its four basic facts. The key is lower-cased, so "CODIGO" from the
// table below becomes "codigo", the spelling CampoCodigo uses for its column. The table name is
// kept as written.
RegistroDeclaracao Declaracao(const QString& classe, const QString& titulo, const QString& tabela, const QString& chave)
{
    RegistroDeclaracao d;
    d.classe = classe;
    d.titulo = titulo;
    d.tabela = tabela;
    d.chave = chave.toLower();
    return d;
}

namespace {

// The simple registries of a code, a name and at most one more column.
struct Simples {
    // The key by which simples() finds the row; the comparison is exact, including case.
    const char* classe;
    const char* titulo;
    const char* tabela;
    const char* chave;
    const char* rotuloCodigo;  // empty: the key banner
    // Handed to CampoTexto as the limit of the name field.
    int limiteNome;
    bool pesquisaAoSair;
    bool estilo;
    const char* extra;         // a third column, or nullptr
    // This label and the editor after it are read only when the row has a third column.
    const char* rotuloExtra;
    Editor editorExtra;
};

// Titles and labels are read as UTF-8 and may carry accents; class, table, key and column names
// are read as Latin-1 and should stay plain ASCII. A new row also needs a function that asks for
// it by class and an entry in Catalogo().
constexpr Simples kSimples[] = {
    {"TFrmCadastroMedico", "Cadastro De Medicos ", "medicos", "codigo", "Código", 0, false, true, nullptr, nullptr, Editor::Texto},
    {"TFrmCadastroCobradores", "Cadastro De Cobradores", "COBRADORES", "CODIGO", "", 45, true, false, "comissao", "% Comissão", Editor::Decimal},
    {"TFrmCadastroconvenios", "Cadastro De Convenios", "conveNIOS", "CODIGO", "", 45, true, false, "desconto", "Desconto", Editor::Decimal},
    {"TFrmCadastroMarca", "Cadastro De Marca", "marca", "codigo", "", 45, true, false, nullptr, nullptr, Editor::Texto},
    {"TFrmCadastroMecanico", "Cadastro De Mecânico", "mecanico", "codigo", "Código", 45, false, false, "comissao", "Comissão %", Editor::Inteiro},
    {"TFrmCadastroGrupoClientes", "Cadastro De Grupos Clientes", "grupos_clientes", "codigo", "", 0, true, true, "desconto", "Desconto", Editor::Decimal},
    {"TFrmCadastroLaboratorio", "Cadastro De Laboratórios", "laboratorio", "codigo", "Código", 45, false, false, nullptr, nullptr, Editor::Texto},
    {"TFrmCadastroMarcaVeiculo", "Cadastro De Marcas de Veículos", "marcas_veiculos", "codigo", "", 45, true, false, nullptr, nullptr, Editor::Texto},
    {"TFrmCadastroEspecie", "Cadastro De Especie", "especies", "codigo", "Código", 0, true, true, nullptr, nullptr, Editor::Texto},
    {"TFrmCadastroRaca", "Cadastro De Raca", "raca", "codigo", "Código", 0, true, true, nullptr, nullptr, Editor::Texto},
};

// Turns one row of the table into a full declaration: the code first, then the name, then the
// third column if there is one. Callers add their own fields and settings to the result.
RegistroDeclaracao simples(const char* classe)
{
    for (const Simples& r : kSimples) {
        if (qstrcmp(r.classe, classe) != 0) continue;
        RegistroDeclaracao d = Declaracao(QString::fromLatin1(r.classe), QString::fromUtf8(r.titulo),
                                          QString::fromLatin1(r.tabela), QString::fromLatin1(r.chave));
        d.pesquisaAoSair = r.pesquisaAoSair;
        d.estilo = r.estilo;
        d.campos = {CampoCodigo(QString::fromUtf8(r.rotuloCodigo)),
                    CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), r.limiteNome)};
        if (r.extra) d.campos.append(CampoNumero(QString::fromLatin1(r.extra), QString::fromUtf8(r.rotuloExtra), r.editorExtra));
        return d;
    }
    // A class that is not in the table gives an empty declaration and no error, so a misspelt name
    // in a caller shows up only as a registry without table or fields.
    return {};
}

}  // namespace

RegistroDeclaracao CadastroMedico()
{
    auto d = simples("TFrmCadastroMedico");
    // The row for doctors has no third column, so these follow directly: code, name, crm, uf, rms.
    d.campos << CampoNumero(QStringLiteral("crm"), QStringLiteral("CRM"), Editor::Inteiro)
             << CampoTexto(QStringLiteral("uf"), QStringLiteral("Estado CRM"))
             << CampoNumero(QStringLiteral("rms"), QStringLiteral("RMS"), Editor::Inteiro);
    return d;
}

RegistroDeclaracao CadastroTabelaPreco()
{
    auto d = Declaracao(QStringLiteral("TFrmCadastroTabelaPreco"), QStringLiteral("Cadastro De Tabelas de Preços "),
                        QStringLiteral("NOME_TABELA_PRECO"), QStringLiteral("NOME"));
    // Here the name is itself the key and is typed by the user, so the list has no code field. The
    // key "NOME" is lower-cased by Declaracao and so matches the column of the first field.
    d.chaveDigitada = true;
    d.campos = {CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome da Tabela de Preço"), 45),
                CampoNumero(QStringLiteral("comissao"), QStringLiteral("% Comissão"))};
    return d;
}

RegistroDeclaracao CadastroCobradores()
{
    auto d = simples("TFrmCadastroCobradores");
    d.abreMinimizado = true;
    return d;
}

RegistroDeclaracao CadastroConvenios() { return simples("TFrmCadastroconvenios"); }
RegistroDeclaracao CadastroMarca() { return simples("TFrmCadastroMarca"); }

RegistroDeclaracao CadastroMecanico()
{
    auto d = simples("TFrmCadastroMecanico");
    // The title is worked out when the hook is called, because it depends on the shell's menu
    // caption at that moment. The ampersand belongs to the caption as a shortcut mark and has to
    // be part of the comparison.
    d.tituloAoAbrir = [] {
        return Shell().LegendaMenuMecanico() == QLatin1String("E&letricista") ? QStringLiteral("Cadastro de Eletricista")
                                                                              : QStringLiteral("Cadastro De Mecânico");
    };
    return d;
}

RegistroDeclaracao CadastroGrupoClientes() { return simples("TFrmCadastroGrupoClientes"); }
RegistroDeclaracao CadastroLaboratorio() { return simples("TFrmCadastroLaboratorio"); }
RegistroDeclaracao CadastroMarcaVeiculo() { return simples("TFrmCadastroMarcaVeiculo"); }

RegistroDeclaracao CadastroEspecie()
{
    auto d = simples("TFrmCadastroEspecie");
    d.mascarasGenericas = false;
    return d;
}

// Adds the species to the simple row. The species is picked from a list by code, and its name is
// stored as a copy in nome_especie, which the grid shows without a field for it on the form.
RegistroDeclaracao CadastroRaca()
{
    auto d = simples("TFrmCadastroRaca");
    d.mascarasGenericas = false;
    CampoDeclarado especie = CampoNumero(QStringLiteral("codigo_especie"), QStringLiteral("Especie"), Editor::ListaConsulta);
    especie.consulta = QStringLiteral("select codigo, nome from especies order by nome");
    especie.consultaChave = QStringLiteral("codigo");
    especie.consultaExibe = QStringLiteral("nome");
    d.campos << especie;
    d.colunasGrade = {{QStringLiteral("codigo"), QStringLiteral("Código")},
                      {QStringLiteral("nome"), QStringLiteral("Nome")},
                      {QStringLiteral("codigo_especie"), QStringLiteral("Código Espécie")},
                      {QStringLiteral("nome_especie"), QStringLiteral("Nome Espécie")}};
    // Requires a species before the breed's name, then fills nome_especie from the list, which
    // keeps the copied name in step with the chosen code on validation.
    d.validar = ValidaVinculoLista(QStringLiteral("codigo_especie"), QStringLiteral("Especie deve ser informado"),
                                   QStringLiteral("Raca deve ser informado"), QStringLiteral("nome_especie"));
    return d;
}

// The list is built on the first call and kept for the rest of the program. Each declaring
// function is run once to learn its class and title, and the function itself is stored, so opening
// a registry can build a fresh declaration.
const QList<RegistroCatalogo>& Catalogo()
{
    static const QList<RegistroCatalogo> lista = [] {
        QList<RegistroCatalogo> l;
        // The loop needs functions of one and the same type, which take no arguments. Their order
        // here is the order of the catalogue.
        for (auto f : {CadastroMedico, CadastroTabelaPreco, CadastroCobradores, CadastroConvenios, CadastroMarca,
                       CadastroMecanico, CadastroGrupoClientes, CadastroLaboratorio, CadastroMarcaVeiculo,
                       CadastroEspecie, CadastroRaca, CadastroGrupo, CadastroSubGrupo, CadastroCores, CadastroTamanhos,
                       CadastroUnidadeMedida, CadastroEnderecos, CadastroBens, CadastroDepartamentos, CadastroVendedores,
                       CadastroParceiros, CadastroAnimais, CadastroReceitas, CadastroServico, CadastroTiposServicosAgenda,
                       CadastroStudiosAgenda, CadastroApartamentos}) {
            const RegistroDeclaracao d = f();
            l.append({d.classe, d.titulo, f});
        }
        // The vehicle registry takes an argument, so it is wrapped in a function without one and
        // added apart. The catalogue offers the standalone form; the title is written out because
        // no declaration is built here.
        l.append({QStringLiteral("TFrmCadastroVeiculos"), QStringLiteral("Cadastro De Veiculos"),
                  [] { return CadastroVeiculos(false); }});
        return l;
    }();
    return lista;
}

// Finds an entry by class name without regard to case, or gives nullptr. The pointer refers to the
// catalogue's static list and stays valid, so the caller must not delete it.
const RegistroCatalogo* RegistroDaClasse(const QString& classe)
{
    for (const auto& r : Catalogo())
        if (r.classe.compare(classe, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

}  // namespace registries
