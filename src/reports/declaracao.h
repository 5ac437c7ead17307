#pragma once
// A report declared as data (format in README.md): caption, filters with their defaults, checks
// with their messages and focus, fixed statements with a mark per filter where its fragment goes,
// options and orders from declared lists, a top-N bound as an integer, the layout and the outputs.
// One run routine serves the form, the headless tool and the tests; every value reaches the
// database as a bound parameter and every fragment is the declaration's own text.

#include "consulta.h"
#include "grade.h"
#include "paginapadrao.h"
#include "servicos.h"

#include "platform/decimal.h"
#include "platform/report/relatorio.h"

#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace relatorios {

enum class TipoFiltro { Codigo, Opcoes, Marca, Inteiro, Numero, Texto, Lista, Data };

struct OpcaoFiltro {
    QString texto;
    QString valor;          // the letter bound or chosen by (a variant's condition)
    QString fragmento;      // put at the filter's marks while chosen; may be empty ("Todos")
};

struct FiltroDecl {
    TipoFiltro tipo = TipoFiltro::Opcoes;
    QString nome;           // the mark {nome} in the statements, the widget's name, --filtro nome=valor
    QString rotulo;
    ConfigPesquisa pesquisa;        // codes: the look-up
    QString fragmento;              // codes and integers when given, marks when ticked
    QString parametro;              // bound with the value: codes and integers as integers, letters as text
    std::vector<OpcaoFiltro> opcoes;
    int padrao = 0;                 // options: the default item; marks: 1 ticked
    QString padraoTexto;            // integers: the default text
    // integers: the values that mean something (a month); one outside them is refused as an empty
    // required one is (maximo 0: any the field takes)
    int minimo = 0;
    int maximo = 0;
    QString mensagemVazio;          // required: the message when empty (the focus goes to the filter)
    bool antesDoPeriodo = false;    // its check runs before the period's
    QString mensagemNaoEncontrado = QStringLiteral("Código não encontrado!");
    // A mark (ticked) or a list or text filter (given): this filter is enabled, and counts, only then.
    // An options filter: only while one of the letters `habilitadoEm` is chosen.
    QString habilitadoPor;
    QStringList habilitadoEm;
    QString nomeDesabilitado;       // codes: the name shown while disabled ("TODAS"; empty: "TODOS")
    QString nomeVazio = QStringLiteral("TODOS");  // codes: the name shown while no code is given (may be empty)
    QString dica;                   // codes: the status bar's words while the code has the focus (empty: the family's)
    // Marks: while the filter named here holds a value this mark cannot be ticked (ticking it clears
    // it again) and does not count.
    QString excluidoPor;
    int digitos = 9;                // codes: the most digits typed (a barcode: 14)
    int tamanho = 100;              // texts: the most characters typed
    // Lists: the statement whose first column gives the choices (it may bind another filter's value:
    // the cities of the state chosen); an empty choice comes first.
    QString lista;
    QString parametroRelatorio;     // the value (as typed) is also this report parameter ("pMensagem")
    QString lembrar;                // the form keeps the last value under this name between uses
    QString caixa;                  // marks: the caption of the box they sit in (marks in a row share it)
};

// Filters as the declarations write them (the other fields set after, where a report has them).
FiltroDecl filtroOpcoes(const QString& nome, const QString& rotulo, std::vector<OpcaoFiltro> opcoes, int padrao = 0,
                        const QString& parametro = {});
FiltroDecl filtroMarca(const QString& nome, const QString& rotulo, const QString& fragmento = {});
FiltroDecl filtroCodigo(const QString& nome, const QString& rotulo, const ConfigPesquisa& pesquisa, const QString& fragmento,
                        const QString& parametro);
FiltroDecl filtroInteiro(const QString& nome, const QString& rotulo, const QString& fragmento, const QString& parametro);
// A decimal number ("10,5"), bound as an exact NUMERIC.
FiltroDecl filtroNumero(const QString& nome, const QString& rotulo, const QString& fragmento, const QString& parametro);
// A free text, bound as text.
FiltroDecl filtroTexto(const QString& nome, const QString& rotulo, const QString& fragmento = {}, const QString& parametro = {});
// A date typed dd/MM/yyyy (empty: none); bound as a date.
FiltroDecl filtroData(const QString& nome, const QString& rotulo, const QString& fragmento = {}, const QString& parametro = {});
// A choice among the values the statement `lista` gives (first column), bound as text.
FiltroDecl filtroLista(const QString& nome, const QString& rotulo, const QString& lista, const QString& fragmento,
                       const QString& parametro);
// The look-up of a code filter: key and name columns ("Código" and "Nome" unless given), searched by name.
ConfigPesquisa pesquisaDe(const QString& tabela, const QString& titulo, const QString& chave = QStringLiteral("codigo"),
                          const QString& campoBusca = QStringLiteral("nome"),
                          const QStringList& legendas = {QStringLiteral("Código"), QStringLiteral("Nome")});
// The exact value of a number filter's text ("10,5", "10.5"); 0 when empty or not a number.
Decimal numeroDoFiltro(const QString& texto);

struct PeriodoDecl {
    bool tem = true;
    QString mensagem = QStringLiteral("Período incorreto!");
    QString mensagemAte;            // the last date's own message (empty: `mensagem`)
    QString mensagemInvertido;      // a last date before the first: this message on `de` (empty: no check)
    QString parametroDe = QStringLiteral(":pDe");
    QString parametroAte = QStringLiteral(":pAte");
    std::optional<int> padraoDe = 0;    // days from today; nullopt: empty
    std::optional<int> padraoAte = 0;
    // An empty date means everything ("01/01/1900" to "01/01/2500") instead of a refusal.
    bool vazioTudo = false;
};

// A statement: fixed text with marks {filtro} (or {filtro|prefixo}, the prefix standing for %1 in
// the fragment) replaced by each filter's fragment, nothing when the filter is not set.
struct ConsultaDecl {
    QString nome;
    QString sql;
    // Run on a connection of its own at the same time as the others, in the same snapshot (see
    // LeituraConjunta): a long statement the layout needs none of before the others are read. With
    // one, the run's statements and its depoisConsultar read inside a read-only transaction.
    bool aoLado = false;
};

// A line of the summary layout: a caption and an expression over the first row.
struct LinhaResumo {
    QString legenda;
    QString expressao;
    QString mascara = QStringLiteral("#,##0.00");
};

// What the user chose: dates as typed ("dd/MM/yyyy") and each filter's value (codes and integers
// as typed, options their letter, marks "S" or "N").
struct ValoresFiltros {
    QString de, ate;
    QMap<QString, QString> valores;
    QDate hoje;     // bound as :pHoje where a statement names it (invalid: the system's date)
};

struct Execucao;

// A page of a grid form (a tab over its grid): the page shown is the value "pagina" ("0", "1", ...)
// the variants' `quando` names; on a page without period the dates are disabled.
struct PaginaGrade {
    QString texto;
    bool periodo = true;
};

struct VarianteDecl {
    std::vector<std::pair<QString, QString>> quando;  // filter = value ("*": any given), all holding; empty: always
    QString titulo;                 // pCabecalho; empty: the caption
    // pObs: "{de}", "{ate}" and "{param:campo}" (a field of the emitter's parameters) are filled;
    // empty: the family's "Período De <de> Até <ate>".
    QString obs;
    std::vector<ConsultaDecl> consultas;  // the first gives the printed rows
    report::Papel papel = report::Papel::personalizado(210, 280);
    std::vector<ColunaRelatorio> colunas;
    std::vector<LinhaResumo> linhas;      // the summary layout (one row) instead of columns
    QString campoGrupo, legendaGrupo;     // also the grid's grouping column
    QString legendaTotais;                // "Total Geral:" in the footer's first column
    QString legendaTotalGrupo;            // "TOTAL DO CLIENTE " beside each group's sums
    // Lines under the footer's sums: a caption and a parameter the run sets ("Total de Dizimo: ", "dizimo").
    std::vector<std::pair<QString, QString>> linhasRodape;
    // The columns' sums print after each group only: the body footer is those lines alone.
    bool somasSoNosGrupos = false;
    QString mensagemSemRegistros;         // stop with this message on no row; empty: print empty
    QStringList rotulosPlanilha;          // sheet captions; empty: the field names
    std::vector<ColunaGrade> grade;       // the grid variant's columns
    QString tituloGrade;                  // the grid print's title of this variant (empty: the declaration's)
    // Both dates required for this variant although the declaration takes an empty period as everything.
    bool periodoObrigatorio = false;
    QString mensagemPeriodo;              // its refusal; empty: the declaration's period message
    // Filters this variant cannot run without (filter, message), checked after the period, in order;
    // the focus goes to the filter.
    std::vector<std::pair<QString, QString>> exigidos;
    // The emitter's heading under the company: company name, documents, address and telephone (from
    // the emitter's parameters, also report parameters named like their fields).
    bool cabecalhoEmitente = false;
    // A layout of its own over the run's rows (a letter per row) instead of the page model.
    std::function<std::unique_ptr<report::Relatorio>(const Execucao&)> layoutProprio;
    // The sheet of its own that "Gerar no Excel" writes from the run instead of the plain rows
    // (false with the writer's message).
    std::function<bool(const Execucao&, const QString& arquivo, QString* erro)> planilha;
};

// The grid variant's chart level ("Gráfico" beside "Colunas"): a group of bars per row, named by
// the field `categoria` (a date as dd/MM/yyyy), a bar per series (caption, field).
struct GraficoDecl {
    QString titulo;
    QString categoria;
    std::vector<std::pair<QString, QString>> series;
};

struct Declaracao {
    QString classe;         // the menu row's class text
    QString caption;
    bool grade = false;     // the grid variant (Consultar, Imprimir, Excel)
    bool excelGrade = true;
    std::optional<GraficoDecl> grafico;  // the grid's chart level, where it has one
    QString tituloGrade;    // the grid print's title (default: the caption)
    std::vector<PaginaGrade> paginasGrade;  // a grid form's pages, where it has more than one grid
    PeriodoDecl periodo;
    bool obsComDoisPontos = false;
    std::vector<FiltroDecl> filtros;
    std::vector<VarianteDecl> variantes;
    QString textoPlanilha;  // "Gerar no Excel": the rows go to a sheet instead of the report
    // Values bound from the emitter's parameters: statement parameter and field (":pCodLoja", "loja").
    std::vector<std::pair<QString, QString>> parametrosEmitente;
    bool aguardar = false;  // Confirmar disabled while the report runs (enabled again also after a failure)
    // A sheet of the declaration's own beside the grid ("GERAR NO EXCEL"): written from the filters
    // chosen to the file `arquivo()` gives (asked only once there are rows; empty: cancelled); the
    // message to show, empty when written or cancelled.
    QString textoPlanilhaPropria;
    QString arquivoPlanilhaPropria;     // the file name suggested, without ".xlsx" (empty: the caption)
    // Filter = value pairs (as a variant's `quando`) while which the sheet's button shows; empty: always.
    std::vector<std::pair<QString, QString>> quandoPlanilhaPropria;
    std::function<QString(QSqlDatabase, const ValoresFiltros&, const std::function<QString()>& arquivo)> planilhaPropria;
    // Applied to the form's own copy when it opens (words that follow the installation).
    std::function<void(Declaracao&)> aoAbrir;
    // Runs before the statements, with the variant chosen (work the rows listed must reflect).
    std::function<void(const Execucao&, QSqlDatabase)> antesConsultar;
    // Where a declaration cannot say it: runs after the statements, may change the rows.
    std::function<void(Execucao&, QSqlDatabase)> depoisConsultar;
};


struct Recusa {
    QString mensagem;
    QString foco;   // "de", "ate" or a filter's name
};

struct Execucao {
    const Declaracao* declaracao = nullptr;
    const VarianteDecl* variante = nullptr;
    ValoresFiltros valores;
    std::vector<std::shared_ptr<report::VisaoDados>> dados;  // one per statement
    QString titulo, obs;
    QMap<QString, QString> parametros;  // further report parameters (set by depoisConsultar)
    bool vazio() const { return dados.empty() || !dados.front() || dados.front()->vazia(); }
};

// The declaration as a form opens it (aoAbrir applied to a copy).
Declaracao declaracaoAberta(const Declaracao& d);
// The filter's default value (as ValoresFiltros holds it).
QString valorPadrao(const FiltroDecl& f);
// Defaults for the whole declaration (dates from `hoje`).
ValoresFiltros valoresPadrao(const Declaracao& d, const QDate& hoje);
std::optional<QDate> lerData(const QString& texto);
// A number as typed or stored: "1.234,5" (the dots group where a comma is), "1234.5"; empty or not a
// number: none.
std::optional<Decimal> lerDecimal(const QString& texto);
// The checks in the declaration's order: required filters marked before the period, the period,
// the other required filters.
std::optional<Recusa> verificar(const Declaracao& d, const ValoresFiltros& v);
// Whether every pair filter = value holds ("*": any value given; a disabled filter holds none; a
// name that is no filter, as "pagina", is read from the values as they stand).
bool condicoesValem(const Declaracao& d, const std::vector<std::pair<QString, QString>>& quando, const ValoresFiltros& v);
const VarianteDecl* escolherVariante(const Declaracao& d, const ValoresFiltros& v);
// Whether a filter takes part (its mark, when it has one, is ticked).
bool filtroAtivo(const Declaracao& d, const FiltroDecl& f, const ValoresFiltros& v);
// The choices of a list filter for the values chosen (none while the filter that enables it is unset).
QStringList itensLista(const Declaracao& d, const FiltroDecl& f, QSqlDatabase db, const ValoresFiltros& v);
// Whether a value given from outside (the tool's --filtro) is one the filter takes.
bool valorAceito(const FiltroDecl& f, const QString& valor);
// The statement with the fragments of the set filters and its bound values.
MontadorConsulta montar(const Declaracao& d, const ConsultaDecl& c, const ValoresFiltros& v);
// Every fragment alone and all together (the statements' checks): one text per combination.
std::vector<MontadorConsulta> combinacoes(const Declaracao& d, const ConsultaDecl& c);
// How the printed rows are read: all at once, or streamed a batch at a time as the layout
// walks them (for the preview, the PDF and the print job of a long period). A declaration whose
// hooks work on the rows or on TEMP tables, and the grid variant, read them all either way.
enum class LeituraLinhas { Inteira, EmLotes };
// Runs the chosen variant's statements (throws the database's error); with no variant for the
// options chosen (a curve not picked) nothing runs and the run has no variant. Rows read in batches
// go through `conexao` where given (a form's kept connection, a copy of `db`), otherwise through a
// connection of their own.
Execucao executarDeclaracao(const Declaracao& d, QSqlDatabase db, const ValoresFiltros& v,
                            LeituraLinhas leitura = LeituraLinhas::Inteira, const std::shared_ptr<ConexaoLeitura>& conexao = {});
// Whether the declaration's printed rows can be read in batches (see LeituraLinhas).
bool leEmLotes(const Declaracao& d);
// The read-only connection a form of the declaration keeps for its reads, logged in now, with the
// printed rows' statement for the values it opens with planned there (none where the declaration
// reads every row at once, or libpq cannot take `db`).
std::shared_ptr<ConexaoLeitura> abrirConexaoLeitura(const Declaracao& d, QSqlDatabase db, const ValoresFiltros& v);
// The layout over the run's rows, with pEmpresa, pCabecalho and pObs set (the grid variant: its grid
// as printed); none without a variant.
std::unique_ptr<report::Relatorio> montarRelatorio(const Execucao& e, const QString& empresa);
// The start of a layout of a report's own (`layoutProprio`): the standard page over the run's first
// rows without column captions, pEmpresa (the store's fantasy name), pCabecalho and pObs set; the
// report adds its bands to it.
std::unique_ptr<report::Relatorio> paginaPadraoPropria(const Execucao& e, const OpcoesPagina& o = {});
// The rows as a sheet: the captions in row 1, one row per record, amounts as numbers.
bool gravarPlanilha(const Execucao& e, const QString& arquivo, QString* erro = nullptr);

// The declared reports by class.
class RegistroDeclaracoes {
public:
    void registrar(Declaracao d);
    const Declaracao* achar(const QString& classe) const;
    std::vector<const Declaracao*> todas() const;

private:
    std::vector<std::unique_ptr<Declaracao>> itens_;
};
RegistroDeclaracoes& Declaracoes();

}  // namespace relatorios
