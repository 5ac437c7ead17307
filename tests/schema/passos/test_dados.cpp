// The data of the steps after the column pass: the files shipped in data/schema/alteracoes and
// data/reference, their agreement with the table definitions, the reference rules and the readers'
// checks.
#include "schema/passo_chaves.h"
#include "schema/passo_comum.h"
#include "schema/passo_correcoes.h"
#include "schema/passo_etapas.h"
#include "schema/passo_obsoletos.h"
#include "schema/passo_padroes.h"
#include "schema/passo_palavras.h"
#include "schema/passo_referencia.h"
#include "schema/passo_renomes.h"
#include "schema/passo_sementes.h"
#include "schema/passo_tipos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace esquema;

namespace {

// The function-local static loads the definitions at the first call and keeps them for the rest of
// the process, so the tests share one parsed copy by const reference. If loading throws, the
// static stays uninitialised and the next call tries again.
const Definicoes& defsDosPassos()
{
    static const Definicoes d = Definicoes::Carregar(Definicoes::PastaPadrao());
    return d;
}

QString arquivo(const char* nome) { return QDir(PastaAlteracoes()).filePath(QString::fromLatin1(nome)); }

// The register has over five thousand rows, so it is parsed once and handed out by reference.
// Pointers into this list stay valid, which the code lookup in MunicipiosDoRegistro relies on.
const QList<Municipio>& municipios()
{
    static const QList<Municipio> m = LerMunicipios(PastaReferencia());
    return m;
}

const QList<OperacaoCfop>& cfop()
{
    static const QList<OperacaoCfop> c = LerCfop(PastaReferencia());
    return c;
}

// A folder with one data file, for the readers' error cases.
struct Pasta {
    // QTemporaryDir deletes the folder with its contents when the Pasta goes out of scope, so a
    // path returned by grava is good only while the object lives.
    QTemporaryDir dir;
    // Writes the text as UTF-8 and returns the full path. Line ends go out as given, because the
    // file is not opened in text mode; a case with CRLF really tests CRLF. A second call with the
    // same name replaces the content.
    QString grava(const QString& nome, const QString& texto)
    {
        const QString caminho = QDir(dir.path()).filePath(nome);
        QDir().mkpath(QFileInfo(caminho).path());
        QFile f(caminho);
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not
        // compile in a function returning QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
        // The QFile is flushed and closed by its destructor on return, so the reader that gets
        // this path sees the complete text.
        return caminho;
    }
};

}  // namespace

TEST(DadosPassos, PastasFicamNaFonte)
{
    const QString fonte = qEnvironmentVariable("QVR_SOURCE_DIR");
    // The expected paths are built from this variable. An unset variable stops the test here,
    // before the comparison with paths relative to an empty folder.
    ASSERT_FALSE(fonte.isEmpty());
    EXPECT_EQ(PastaAlteracoes(), QDir(fonte).filePath(QStringLiteral("data/schema/alteracoes")));
    EXPECT_EQ(PastaReferencia(), QDir(fonte).filePath(QStringLiteral("data/reference")));
}

TEST(DadosPassos, ContagensDasListas)
{
    const QList<AlteracaoTipo> tipos = LerAlteracoesTipo(arquivo("tipos.txt"));
    std::map<QString, int> porTipo;
    // Entries are grouped by the canonical text of the type, the long lower-case spelling used in
    // the table below. One entry counts once, however many columns it carries in junto.
    for (const AlteracaoTipo& a : tipos) ++porTipo[a.tipo.Texto()];
    struct Caso {
        const char* tipo;
        int entradas;
    };
    const Caso casos[] = {
        {"character varying(2)", 4},
        {"character varying(4)", 16},  {"character varying(6)", 3},    {"character varying(10)", 1},
        {"character varying(15)", 3},  {"character varying(20)", 4},   {"character varying(25)", 1},
        {"character varying(50)", 7},  {"character varying(96)", 8},   {"character varying(100)", 57},
        {"character varying(150)", 2}, {"character varying(200)", 6},  {"character varying(255)", 1},
        {"character varying(400)", 1}, {"character varying(1500)", 3}, {"character varying(10485760)", 12},
        {"numeric(10,4)", 4},          {"numeric(14,2)", 19},          {"numeric(14,3)", 8},
        {"numeric(14,4)", 2},          {"numeric(14,5)", 17},          {"numeric(14,6)", 8},
        {"numeric(14,7)", 5},          {"integer", 7},                 {"timestamp with time zone", 1},
        {"character varying(512)", 17}, {"character varying(60)", 8},   {"character varying(40)", 1},
        {"character varying(120)", 1}, {"character varying(30)", 1},  {"character varying(11)", 1},
    };
    int total = 0;
    for (const Caso& c : casos) {
        // operator[] yields 0 for a type the file does not have, so a vanished type is reported as
        // 0 against its expected count.
        EXPECT_EQ(porTipo[QString::fromLatin1(c.tipo)], c.entradas) << c.tipo;
        total += c.entradas;
    }
    // The loop looks only at the types in the table. The total of 229 catches an entry of any
    // other type, which would make the list longer than the sum.
    EXPECT_EQ(tipos.size(), total);
    int juntos = 0;
    for (const AlteracaoTipo& a : tipos) juntos += a.junto.size();
    EXPECT_EQ(juntos, 4);  // UN_ENTRADA goes with UN; the sheet's last three invoice remarks with the first

    EXPECT_EQ(LerPadroes(arquivo("padroes.txt")).size(), 14);
    EXPECT_EQ(LerRenomes(arquivo("renomes.txt")).size(), 7);
    const QList<ItemObsoleto> obsoletos = LerObsoletos(arquivo("obsoletos.txt"));
    std::map<ItemObsoleto::Tipo, int> porObsoleto;
    // The kinds are counted apart, so an entry moved from one kind to another fails even when the
    // list keeps its length. The column figure adds up to 103.
    for (const ItemObsoleto& i : obsoletos) ++porObsoleto[i.tipo];
    EXPECT_EQ(porObsoleto[ItemObsoleto::Tipo::Tabela], 3);
    EXPECT_EQ(porObsoleto[ItemObsoleto::Tipo::Coluna], 18 + 3 + 37 * 2 + 6 + 1 + 1);
    EXPECT_EQ(porObsoleto[ItemObsoleto::Tipo::Restricao], 4);
    const QList<ItemChave> chaves = LerChaves(arquivo("chaves.txt"));
    std::map<int, int> porLote;
    for (const ItemChave& k : chaves) ++porLote[k.lote];
    // The whole map is compared, not key by key, so an entry in a batch that is not listed here,
    // such as 4, fails too. The batches hold 48 entries together.
    EXPECT_EQ(porLote, (std::map<int, int>{{1, 15}, {2, 10}, {3, 7}, {5, 8}, {6, 6}, {7, 2}}));
    EXPECT_EQ(LerCorrecoesCidades(arquivo("cidades.txt")).size(), 11);
}

TEST(DadosPassos, SementesNaOrdemComSuasLinhas)
{
    const QList<Semente> s = LerSementes(arquivo("sementes.txt"));
    struct Caso {
        const char* tabela;
        int linhas;
    };
    // The order is part of the expectation, and names are compared with their case. A count of 0
    // marks an entry without literal rows: the numbers, the two filled from the reference lists,
    // and the bar entry, which has no table name.
    const Caso esperado[] = {
        {"TAB_STATUS_INVENTARIO", 3}, {"PAISES", 234}, {"TIPO_DOCUMENTO", 20}, {"TIPO_PERDA", 9},
        {"TIPO_RECEITA", 5},          {"TAB_CEST", 2}, {"SITUACAO", 8},        {"SITUACAO_SERVICO", 3},
        {"UNIDADE_MEDIDA", 16},       {"NUMEROS", 0},  {"tab_status_agenda", 8}, {"Especies", 11},
        {"CIDADES", 0},               {"CFOP", 0},     {"configuracao_cfop", 1}, {"", 0},
        {"MARCAS_VEICULOS", 34},      {"TAB_TIPOS_COBRANCAS_PERIODO", 3}, {"PARCELAS", 1}, {"CLIENTES", 1},
        {"NATUREZA", 8},
    };
    // Must be fatal: the loop indexes esperado with the positions of s, and a longer list would
    // read past the end of the array.
    ASSERT_EQ(s.size(), int(std::size(esperado)));
    for (int i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].tabela, QString::fromLatin1(esperado[i].tabela)) << i;
        EXPECT_EQ(s[i].linhas.size(), esperado[i].linhas) << esperado[i].tabela;
        // A row has to give a value for every column of its seed. The reader's error cases cover a
        // row with too many values; this also finds one that is too short in the real data.
        for (const QStringList& l : s[i].linhas) EXPECT_EQ(l.size(), s[i].colunas.size()) << esperado[i].tabela;
    }
    // The positions are those of the table above, counted from 0: 15 is the entry with the empty
    // name, 9 NUMEROS, 12 CIDADES and 13 CFOP.
    EXPECT_EQ(s[15].tipo, Semente::Tipo::Barra);
    EXPECT_EQ(s[15].quantidade, 90);
    EXPECT_EQ(s[9].tipo, Semente::Tipo::Numeros);
    EXPECT_EQ(s[9].quantidade, 99999);
    EXPECT_EQ(s[12].tipo, Semente::Tipo::Municipios);
    EXPECT_EQ(s[13].tipo, Semente::Tipo::Cfop);
    // CFOP is seeded by a threshold and not only when empty. In the migration tests an older
    // installation with three rows of its own still ends with the full 619 codes.
    EXPECT_EQ(s[13].condicao, Semente::Condicao::AteN);
    EXPECT_EQ(s[13].limiar, 6);
    EXPECT_EQ(s[13].limite, 8);
    // Every seeded table and column is one of the definitions.
    for (const Semente& x : s) {
        // A bar entry names no table, so the lookup below would fail the ASSERT and end the test.
        if (x.tipo == Semente::Tipo::Barra) continue;
        const TabelaDef* t = defsDosPassos().Tabela(x.tabela);
        ASSERT_NE(t, nullptr) << x.tabela.toStdString();
        for (const QString& c : x.colunas) EXPECT_NE(t->coluna(c), nullptr) << x.tabela.toStdString() << "." << c.toStdString();
    }
}

// A type change sets the type the definitions give the column (a serial is an integer), and every
// column that the definitions widen has its change.
TEST(DadosPassos, TiposConcordamComAsDefinicoes)
{
    // Holds "table.column" in lower case, because the list and the definitions may write the same
    // name in different case. The second half of the test searches it in the other direction.
    QSet<QString> listadas;
    for (const AlteracaoTipo& a : LerAlteracoesTipo(arquivo("tipos.txt"))) {
        // Columns in junto take the same type as the leading column, so they are checked and
        // recorded just like it.
        for (const QString& c : QStringList{a.coluna} + a.junto) {
            // Recorded before the lookup, so an entry counts as listed even when the definitions
            // do not give its column and the type comparison is skipped.
            listadas.insert((a.tabela + QLatin1Char('.') + c).toLower());
            const TabelaDef* t = defsDosPassos().Tabela(a.tabela);
            const ColunaDef* cd = t ? t->coluna(c) : nullptr;
            if (!cd) continue;  // a column of a table the definitions copy (work tables, audit copies)
            TipoColuna final = cd->tipoFinal;
            // A serial column is an integer with a sequence default, and the list cannot say
            // SERIAL since its reader refuses it. Without clearing the flag, a serial column
            // listed as INTEGER would compare as different.
            final.serial = false;
            EXPECT_EQ(final, a.tipo) << a.tabela.toStdString() << "." << c.toStdString();
        }
    }
    for (const TabelaDef& t : defsDosPassos().Tabelas())
        for (const ColunaDef& c : t.colunas) {
            // Two signs that a column was widened: the definitions record an earlier type for it,
            // or it ends as character varying(512). The second counts even where no earlier type
            // is recorded.
            const bool largada = !c.tipoAnterior.isEmpty() || c.tipoFinal.Texto() == QLatin1String("character varying(512)");
            if (largada) {
                EXPECT_TRUE(listadas.contains((t.nome + QLatin1Char('.') + c.nome).toLower()))
                    << t.nome.toStdString() << "." << c.nome.toStdString();
            }
        }
}

TEST(DadosPassos, TabelasEColunasDasListasSaoDefinidas)
{
    // The ASSERT inside returns only from this lambda, so one unknown table is reported with its
    // file and line and the loops go on to the next entry. An empty coluna asks for the table
    // check alone.
    auto exige = [](const QString& tabela, const QString& coluna, int linha, const char* arq) {
        const TabelaDef* t = defsDosPassos().Tabela(tabela);
        ASSERT_NE(t, nullptr) << arq << ":" << linha << " " << tabela.toStdString();
        // Work tables and audit copies are copies of other tables: their columns are not all listed.
        if (!coluna.isEmpty() && t->tipo != TipoTabela::Estacao && t->tipo != TipoTabela::Auditoria) {
            EXPECT_NE(t->coluna(coluna), nullptr) << arq << ":" << linha << " " << coluna.toStdString();
        }
    };
    for (const PadraoColuna& p : LerPadroes(arquivo("padroes.txt"))) exige(p.tabela, p.coluna, p.linha, "padroes.txt");
    for (const RenomeColuna& r : LerRenomes(arquivo("renomes.txt"))) {
        // The old column name is not checked: the definitions describe the schema after the
        // rename, so only the new name is looked for, just below.
        exige(r.tabela, QString(), r.linha, "renomes.txt");
        const TabelaDef* t = defsDosPassos().Tabela(r.tabela);
        // t can still be null here, because a failed ASSERT in exige does not end the test.
        if (t && t->tipo != TipoTabela::Auditoria) {
            EXPECT_NE(t->coluna(r.novo), nullptr) << r.novo.toStdString();
        }
    }
    // Only the table of a key is checked here; its columns are not compared with the definitions.
    for (const ItemChave& k : LerChaves(arquivo("chaves.txt"))) exige(k.tabela, QString(), k.linha, "chaves.txt");
}

TEST(DadosPassos, PadraoDoLeiauteNovo)
{
    const QList<PadraoColuna> p = LerPadroes(arquivo("padroes.txt"));
    const auto it = std::find_if(p.begin(), p.end(), [](const PadraoColuna& x) { return x.coluna == QLatin1String("webservice_versao"); });
    // Fatal, since the lines below dereference the iterator.
    ASSERT_NE(it, p.end());
    // Values are kept as SQL text, quotes included, so a character default reads '4.00' with its
    // quotes while a numeric one, as in the next test, is a bare 0.
    EXPECT_EQ(it->valor, QStringLiteral("'4.00'"));
    EXPECT_EQ(it->teste, PadraoColuna::Teste::Era);
    EXPECT_EQ(it->argumento, QStringLiteral("'3.10'"));
}

// A station's NFC-e is issued normally unless it chooses otherwise: the column that defaulted to the
// offline contingency defaults to normal emission.
TEST(DadosPassos, NFCeNormalPorPadrao)
{
    const QList<PadraoColuna> p = LerPadroes(arquivo("padroes.txt"));
    const auto it = std::find_if(p.begin(), p.end(), [](const PadraoColuna& x) {
        // Compared without regard to case, so the test does not depend on how the list spells this
        // column.
        return x.coluna.compare(QLatin1String("nfce_formaemissao"), Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(it, p.end());
    EXPECT_EQ(it->valor, QStringLiteral("0"));
    EXPECT_EQ(it->teste, PadraoColuna::Teste::Era);
    EXPECT_EQ(it->argumento, QStringLiteral("1"));
}

TEST(ReferenciaPassos, RegraDoNome)
{
    struct Caso {
        const char* registro;
        const char* guardado;
    };
    // The pairs show the rule piece by piece: accents go, letters become capitals, an apostrophe
    // becomes a space, a hyphen stays, outer spaces are trimmed and a name in parentheses replaces
    // the one before it. "Olho d'Água das Cunhãs" thus gives "OLHO D AGUA DAS CUNHAS".
    const Caso casos[] = {
        {"Abadia de Goiás", "ABADIA DE GOIAS"},
        {"Alta Floresta D'Oeste", "ALTA FLORESTA D OESTE"},
        {"Olho d'Água das Cunhãs", "OLHO D AGUA DAS CUNHAS"},
        {"Xique-Xique", "XIQUE-XIQUE"},
        {"São João del-Rei", "SAO JOAO DEL-REI"},
        {"Itaguaçu da Bahia", "ITAGUACU DA BAHIA"},
        {"Augusto Severo (Campo Grande)", "CAMPO GRANDE"},
        {"Januário Cicco (Boa Saúde)", "BOA SAUDE"},
        {"  Mogi Mirim ", "MOGI MIRIM"},
        {"Açailândia", "ACAILANDIA"},
        {"Araguaína", "ARAGUAINA"},
        {"Lagoa do Itaenga", "LAGOA DO ITAENGA"},
        {"Ü", "U"},
    };
    // The literals hold accented letters as several UTF-8 bytes; fromLatin1 would turn each byte
    // into a character of its own and the rule would see other names.
    for (const Caso& c : casos) EXPECT_EQ(RegraNome(QString::fromUtf8(c.registro)), QString::fromUtf8(c.guardado)) << c.registro;
}

TEST(ReferenciaPassos, MunicipiosDoRegistro)
{
    const QList<Municipio>& m = municipios();
    // The current register: 5,570 municipalities and the Federal District, and the district row.
    EXPECT_EQ(m.size(), 5572);
    std::map<int, int> porEstado;
    std::map<int, QSet<QString>> siglas, nomesUf;
    QSet<QString> codigos;
    // Capitals with spaces and hyphens between them, beginning and ending in a letter; a single
    // letter passes. An accent, apostrophe, digit or outer space that the name rule let through
    // fails here.
    static const QRegularExpression reNome(QStringLiteral("^[A-Z]([A-Z -]*[A-Z])?$"));
    for (const Municipio& x : m) {
        ++porEstado[x.codigoEstado];
        // Collected as sets, so that a state whose rows disagree on the abbreviation or name ends
        // with more than one element and fails the comparison after the loop.
        siglas[x.codigoEstado].insert(x.siglaEstado);
        nomesUf[x.codigoEstado].insert(x.nomeUf);
        EXPECT_FALSE(codigos.contains(x.codigo)) << x.codigo.toStdString();
        codigos.insert(x.codigo);
        // The state code is the prefix of the municipality's code: 3146107 belongs to state 31.
        EXPECT_TRUE(x.codigo.startsWith(QString::number(x.codigoEstado))) << x.codigo.toStdString();
        EXPECT_TRUE(reNome.match(x.nome).hasMatch()) << x.nome.toStdString();
        // The state name is stored with exactly one space at its end, as in "PARANA ". The next
        // check removes that space first, because the pattern refuses one at the edge.
        EXPECT_TRUE(x.nomeUf.endsWith(QLatin1Char(' ')) && !x.nomeUf.endsWith(QStringLiteral("  "))) << x.nomeUf.toStdString();
        EXPECT_TRUE(reNome.match(x.nomeUf.chopped(1)).hasMatch()) << x.nomeUf.toStdString();
        // Codes have seven digits except the district row, whose nine digits extend those of its
        // municipality: 3146107 is OURO PRETO and 314610720 CACHOEIRA DO CAMPO.
        EXPECT_TRUE(x.codigo.size() == 7 || x.codigo == QLatin1String("314610720")) << x.codigo.toStdString();
    }
    struct Estado {
        int codigo;
        const char* sigla;
        const char* nomeUf;
        int linhas;
    };
    // The rows add up to the 5572 checked above. The 854 of MG include the district row, which
    // carries state code 31.
    const Estado estados[] = {
        {11, "RO", "RONDONIA ", 52},   {12, "AC", "ACRE ", 22},
        {13, "AM", "AMAZONAS ", 62},   {14, "RR", "RORAIMA ", 15},
        {15, "PA", "PARA ", 144},      {16, "AP", "AMAPA ", 16},
        {17, "TO", "TOCANTINS ", 139}, {21, "MA", "MARANHAO ", 217},
        {22, "PI", "PIAUI ", 224},     {23, "CE", "CEARA ", 184},
        {24, "RN", "RIO GRANDE DO NORTE ", 167}, {25, "PB", "PARAIBA ", 223},
        {26, "PE", "PERNAMBUCO ", 185}, {27, "AL", "ALAGOAS ", 102},
        {28, "SE", "SERGIPE ", 75},    {29, "BA", "BAHIA ", 417},
        {31, "MG", "MINAS GERAIS ", 854}, {32, "ES", "ESPIRITO SANTO ", 78},
        {33, "RJ", "RIO DE JANEIRO ", 92}, {35, "SP", "SAO PAULO ", 645},
        {41, "PR", "PARANA ", 399},    {42, "SC", "SANTA CATARINA ", 295},
        {43, "RS", "RIO GRANDE DO SUL ", 497}, {50, "MS", "MATO GROSSO DO SUL ", 79},
        {51, "MT", "MATO GROSSO ", 142}, {52, "GO", "GOIAS ", 246},
        {53, "DF", "DISTRITO FEDERAL ", 1},
    };
    // Has to come before the loop: operator[] there inserts a key for an absent state, which could
    // make the size right by accident. Here it finds a state that the table does not list.
    EXPECT_EQ(porEstado.size(), std::size(estados));
    for (const Estado& e : estados) {
        EXPECT_EQ(porEstado[e.codigo], e.linhas) << e.sigla;
        EXPECT_EQ(siglas[e.codigo], QSet<QString>{QString::fromLatin1(e.sigla)}) << e.sigla;
        EXPECT_EQ(nomesUf[e.codigo], QSet<QString>{QString::fromLatin1(e.nomeUf)}) << e.sigla;
    }
    // Linear search returning a pointer into the shared list, or null when no row has the code.
    auto acha = [&](const char* codigo) -> const Municipio* {
        for (const Municipio& x : m)
            if (x.codigo == QLatin1String(codigo)) return &x;
        return nullptr;
    };
    const struct {
        const char* codigo;
        const char* nome;
    } nomes[] = {
        {"5300108", "BRASILIA"},       {"314610720", "CACHOEIRA DO CAMPO"}, {"3146107", "OURO PRETO"},
        {"2201919", "BOM PRINCIPIO DO PIAUI"}, {"3152131", "PONTO CHIQUE"}, {"5203962", "BURITINOPOLIS"},
        {"4314548", "PINTO BANDEIRA"}, {"5006275", "PARAISO DAS AGUAS"}, {"1100015", "ALTA FLORESTA D OESTE"},
        {"3301009", "CAMPOS DOS GOYTACAZES"}, {"3530805", "MOGI MIRIM"},
    };
    for (const auto& n : nomes) {
        const Municipio* x = acha(n.codigo);
        // Fatal because x is dereferenced next. It also covers the two checks after the loop,
        // which use the district's code without a null test: that code is among nomes, so an
        // absent row ends the test here.
        ASSERT_NE(x, nullptr) << n.codigo;
        EXPECT_EQ(x->nome, QString::fromLatin1(n.nome)) << n.codigo;
    }
    EXPECT_EQ(acha("314610720")->codigoEstado, 31);
    EXPECT_EQ(acha("314610720")->siglaEstado, QStringLiteral("MG"));
}

TEST(ReferenciaPassos, RegraDaDescricaoCfop)
{
    EXPECT_EQ(RegraDescricaoCfop(QStringLiteral("Compra para industrialização")), QStringLiteral("COMPRA PARA INDUSTRIALIZAÇÃO"));
    // Unlike the rule for municipality names, accents are kept and capitalised along with the
    // letters. Outer spaces are trimmed and, as the next line shows, an apostrophe becomes a
    // space.
    EXPECT_EQ(RegraDescricaoCfop(QStringLiteral(" à ordem, Água e güe ")), QStringLiteral("À ORDEM, ÁGUA E GÜE"));
    EXPECT_EQ(RegraDescricaoCfop(QStringLiteral("d'água")), QStringLiteral("D ÁGUA"));
    const QString longa = QString(300, QLatin1Char('a'));
    // The limit is 255 characters with the dots included: of 300 letters 252 stay, and three dots
    // fill the rest. Exactly 255 letters, on the next line, are left whole.
    EXPECT_EQ(RegraDescricaoCfop(longa), QString(252, QLatin1Char('A')) + QStringLiteral("..."));
    EXPECT_EQ(RegraDescricaoCfop(QString(255, QLatin1Char('b'))), QString(255, QLatin1Char('B')));
    // 251 letters, a space and four more letters make 256, one too many. The cut at 252 would end
    // in the space, which is dropped before the dots, so the result has 254 characters.
    EXPECT_EQ(RegraDescricaoCfop(QString(251, QLatin1Char('c')) + QStringLiteral(" dddd")), QString(251, QLatin1Char('C')) + QStringLiteral("..."));
}

TEST(ReferenciaPassos, CodigosCfop)
{
    const QList<OperacaoCfop>& c = cfop();
    // The current table: 619 codes, more than the 552 of older editions.
    EXPECT_EQ(c.size(), 619);
    std::map<int, int> porDigito;
    QSet<int> codigos;
    int cortadas = 0;
    for (const OperacaoCfop& o : c) {
        EXPECT_FALSE(codigos.contains(o.codigo)) << o.codigo;
        codigos.insert(o.codigo);
        // Integer division leaves the leading digit: 5102 / 1000 is 5. The map compared below adds
        // up to the 619 codes and has no group 4.
        ++porDigito[o.codigo / 1000];
        EXPECT_GE(o.codigo, 1000);
        EXPECT_LE(o.codigo, 7999);
        // Counted in characters, not in UTF-8 bytes, so an accented capital counts as one.
        EXPECT_LE(o.descricao.size(), 255) << o.codigo;
        EXPECT_FALSE(o.descricao.contains(QLatin1Char('\''))) << o.codigo;
        EXPECT_EQ(o.descricao, o.descricao.toUpper()) << o.codigo;
        EXPECT_FALSE(o.descricao.isEmpty()) << o.codigo;
        // The dots are how the description rule marks a shortened text; counting them shows how
        // many descriptions of the current table exceed the limit.
        if (o.descricao.endsWith(QStringLiteral("..."))) ++cortadas;
    }
    EXPECT_EQ(porDigito, (std::map<int, int>{{1, 131}, {2, 125}, {3, 32}, {5, 154}, {6, 149}, {7, 28}}));
    EXPECT_EQ(cortadas, 4);
    EXPECT_TRUE(codigos.contains(6201));
    EXPECT_TRUE(codigos.contains(6666));
    EXPECT_TRUE(codigos.contains(5102));
}

TEST(LeitoresPassos, RecusamDadosMalFormados)
{
    struct Caso {
        const char* nome;
        const char* arquivo;
        const char* texto;
        std::function<void(const QString&)> ler;
    };
    // The readers return lists of different types. These wrappers drop the result, so that one
    // function type fits them all and the table can hold any of them.
    const auto tipos = [](const QString& a) { LerAlteracoesTipo(a); };
    const auto padroes = [](const QString& a) { LerPadroes(a); };
    const auto renomes = [](const QString& a) { LerRenomes(a); };
    const auto obsoletos = [](const QString& a) { LerObsoletos(a); };
    const auto chaves = [](const QString& a) { LerChaves(a); };
    const auto sementes = [](const QString& a) { LerSementes(a); };
    const auto cidades = [](const QString& a) { LerCorrecoesCidades(a); };
    // Each name tells which rule the text breaks, and the rest is kept well formed so that nothing
    // else causes the refusal. In "T_*" with "C*", for instance, the asterisk in the table name is
    // the valid station form and only the one in the column is refused.
    const Caso casos[] = {
        {"tipo desconhecido", "tipos.txt", "T\tC\tVARCHAR2(10)\n", tipos},
        {"tipo serial", "tipos.txt", "T\tC\tSERIAL\n", tipos},
        {"faltam campos", "tipos.txt", "T\tC\n", tipos},
        {"tabela com aspas", "tipos.txt", "T;DROP\tC\tINTEGER\n", tipos},
        {"coluna com asterisco", "tipos.txt", "T_*\tC*\tINTEGER\n", tipos},
        {"teste desconhecido", "padroes.txt", "T\tC\t0\tquando x\n", padroes},
        {"como sem registro", "padroes.txt", "T\tC\t0\tcomo D\n", padroes},
        {"renome sem nome novo", "renomes.txt", "T\tA\n", renomes},
        {"obsoleto desconhecido", "obsoletos.txt", "INDICE\tT\tI\n", obsoletos},
        {"tabela com coluna", "obsoletos.txt", "TABELA\tT\tC\n", obsoletos},
        {"teste de coluna errado", "obsoletos.txt", "COLUNA\tT\tC\tsim\n", obsoletos},
        {"lote não numérico", "chaves.txt", "x\tAPAGA\tT\tK\n", chaves},
        {"primária sem colunas", "chaves.txt", "2\tPRIMARIA\tT\tK\n", chaves},
        {"referida inválida", "chaves.txt", "3\tESTRANGEIRA\tT\tK\tA, B\tNOTA1 NUMERO\n", chaves},
        {"linha sem semente", "sementes.txt", "LINHA\t1\n", sementes},
        {"sonda desconhecida", "sementes.txt", "SEMENTE\tT\tamostra 3\tvazia\tlinhas\tC\n", sementes},
        {"condição desconhecida", "sementes.txt", "SEMENTE\tT\tlimite 3\tcheia\tlinhas\tC\n", sementes},
        {"linhas sem colunas", "sementes.txt", "SEMENTE\tT\tlimite 3\tvazia\tlinhas\n", sementes},
        {"valores demais", "sementes.txt", "SEMENTE\tT\tlimite 3\tvazia\tlinhas\tC\nLINHA\t1\t2\n", sementes},
        {"barra fora da escala", "sementes.txt", "BARRA\t120\n", sementes},
        {"cidade sem nome correto", "cidades.txt", "1234567\tX\n", cidades},
        {"marca desconhecida", "cidades.txt", "1234567\tX\tY\tdepois\n", cidades},
    };
    for (const Caso& c : casos) {
        // A new folder for each case, removed at the end of the iteration, so no case can read the
        // text of an earlier one.
        Pasta p;
        const QString a = p.grava(QString::fromLatin1(c.arquivo), QString::fromUtf8(c.texto));
        EXPECT_THROW(c.ler(a), ErroDefinicao) << c.nome;
    }
    // A path that cannot be read is an error as well, not an empty list, which would look like a
    // step with nothing to do.
    EXPECT_THROW(LerAlteracoesTipo(QStringLiteral("/nao/existe/tipos.txt")), ErroDefinicao);
}

TEST(LeitoresPassos, LeemComentariosCamposVaziosEEstacao)
{
    Pasta p;
    // The entry follows a comment and a blank line and ends in an empty field and CRLF. The checks
    // below show that the empty field adds no column to junto, the line end does not stick to
    // "UN2", and linha counts the skipped lines, starting from 1.
    const QString a = p.grava(QStringLiteral("tipos.txt"), QStringLiteral("# comentário\n\nTMPX_*\tUN\tVARCHAR(4)\tUN2\t\r\n"));
    const QList<AlteracaoTipo> l = LerAlteracoesTipo(a);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].tabela, QStringLiteral("TMPX_*"));
    EXPECT_EQ(l[0].junto, QStringList{QStringLiteral("UN2")});
    EXPECT_EQ(l[0].linha, 3);
    // The asterisk stands for the station: with "7", TMPX_* becomes TMPX_7 in statements and
    // tmpx_7 as the database stores it, since PostgreSQL folds unquoted names to lower case.
    EXPECT_EQ(NomeTabelaSql(QStringLiteral("TMPX_*"), QStringLiteral("7")), QStringLiteral("TMPX_7"));
    EXPECT_EQ(NomeTabelaBanco(QStringLiteral("TMPX_*"), QStringLiteral("7")), QStringLiteral("tmpx_7"));
    // Without a station a work table has no name, and the empty result says so; a table without
    // the asterisk needs no station.
    EXPECT_TRUE(NomeTabelaSql(QStringLiteral("TMPX_*"), QString()).isEmpty());
    EXPECT_EQ(NomeTabelaSql(QStringLiteral("NOTA1"), QString()), QStringLiteral("NOTA1"));

    // The byte order mark is a literal of its own because a hexadecimal escape takes every
    // hexadecimal digit that follows: joined to "a,b" it would swallow the a. The text also has a
    // quoted comma, doubled quotes, CRLF and a blank line.
    const QString c = p.grava(QStringLiteral("c.csv"), QStringLiteral("\xFEFF" "a,b\n1,\"x, \"\"y\"\"\"\r\n\n2,z\n"));
    const QList<QStringList> csv = LerCsv(c);
    // Two rows: the header and the blank line are not returned, although the header sets the
    // number of fields a row must have.
    ASSERT_EQ(csv.size(), 2);
    EXPECT_EQ(csv[0], (QStringList{QStringLiteral("1"), QStringLiteral("x, \"y\"")}));
    EXPECT_EQ(csv[1], (QStringList{QStringLiteral("2"), QStringLiteral("z")}));
    // One field under a header of two is refused; the next case opens a quote that is still open
    // at the end of the text.
    EXPECT_THROW(LerCsv(p.grava(QStringLiteral("d.csv"), QStringLiteral("a,b\n1\n"))), ErroDefinicao);
    EXPECT_THROW(LerCsv(p.grava(QStringLiteral("e.csv"), QStringLiteral("a,b\n1,\"x\n"))), ErroDefinicao);
}

TEST(LeitoresPassos, ComparacaoDeTiposEPadroes)
{
    auto t = [](const char* s) {
        TipoColuna x;
        EXPECT_TRUE(InterpretaTipo(QString::fromLatin1(s), &x)) << s;
        return x;
    };
    struct Caso {
        const char* atual;
        const char* esperado;
        bool difere;
    };
    // Any change of type, length, precision or scale counts as different, and so does an unbounded
    // VARCHAR against a bounded one. Spellings of the same type do not: TIMESTAMPTZ is TIMESTAMP
    // WITH TIME ZONE, and SERIAL equals INTEGER, or a serial column would be found pending at
    // every check.
    const Caso casos[] = {
        {"VARCHAR(60)", "VARCHAR(96)", true},       {"VARCHAR(96)", "CHARACTER VARYING(96)", false},
        {"CHAR(4)", "VARCHAR(4)", true},            {"VARCHAR", "VARCHAR(10485760)", true},
        {"NUMERIC(14,3)", "NUMERIC(14,5)", true},   {"NUMERIC(14,5)", "NUMERIC(14,5)", false},
        {"NUMERIC(10,5)", "NUMERIC(14,5)", true},   {"NUMERIC", "NUMERIC(14,2)", true},
        {"INTEGER", "NUMERIC(10,4)", true},         {"SERIAL", "INTEGER", false},
        {"BIGINT", "INTEGER", true},                {"TIMESTAMP", "TIMESTAMP WITH TIME ZONE", true},
        {"TIMESTAMPTZ", "TIMESTAMP WITH TIME ZONE", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(TipoDifere(t(c.atual), t(c.esperado)), c.difere) << c.atual << " / " << c.esperado;

    // PostgreSQL reports a character default with a cast, as in '3.10'::bpchar, while the list has
    // the bare literal. The cast is removed only after a literal; the one inside nextval(...)
    // belongs to the argument and stays.
    EXPECT_EQ(PadraoSemConversao(QStringLiteral("'3.10'::bpchar")), QStringLiteral("'3.10'"));
    EXPECT_EQ(PadraoSemConversao(QStringLiteral("'N'::character varying")), QStringLiteral("'N'"));
    EXPECT_EQ(PadraoSemConversao(QStringLiteral("'x'::character varying(10)")), QStringLiteral("'x'"));
    EXPECT_EQ(PadraoSemConversao(QStringLiteral("CURRENT_DATE")), QStringLiteral("CURRENT_DATE"));
    EXPECT_EQ(PadraoSemConversao(QStringLiteral("nextval('a_b_seq'::regclass)")), QStringLiteral("nextval('a_b_seq'::regclass)"));
    EXPECT_EQ(PadraoSemConversao(QStringLiteral("10")), QStringLiteral("10"));
}

// The steps read their data at their first use: a folder without it fails the check, not the
// set-up of the run.
TEST(LeitoresPassos, DadosLidosNoPrimeiroUso)
{
    EtapasMigracao etapas;
    EXPECT_NO_THROW(InstalarPassos(etapas, QStringLiteral("/nao/existe"), QStringLiteral("/nao/existe")));
    // The connection is a default-constructed, invalid one, so the expected error has to come from
    // reading the data and not from a query.
    ContextoMigracao ctx(defsDosPassos(), QSqlDatabase(), QStringLiteral("1"));
    for (const auto& e : {etapas.alterarTipoColunas, etapas.inserindoDadosNasTabelas, etapas.apagaColunasObsoletas, etapas.criaConstraint,
                          etapas.atualizarDadosNasTabelas, etapas.adicionaValorDefault, etapas.renomearColuna,
                          etapas.criaEspelhos, etapas.criaIndices})
        EXPECT_THROW(e->Pendente(ctx, nullptr), ErroDefinicao);
}

// When the late-word step takes the names' buckets again: at the first names, and past 10,000 names
// when the largest bucket holds over four times the mean and over four times the largest of the
// last build (repeated names share one bucket however the buckets are taken).
TEST(PassoPalavrasTeste, QuandoAsFaixasSaoTomadasDeNovo)
{
    struct Caso {
        double nomes;
        int faixas;
        double maiorAgora, maiorAoFazer;
        bool refaz;
    } casos[] = {
        {0, 0, 0, 0, false},           // an empty shop: one bucket
        {3, 0, 0, 0, true},            // the first names, no buckets yet
        {9000, 1024, 9000, 3, false},  // small: drift never costs a rebuild
        {20000, 1024, 60, 20, false},  // balanced
        {20000, 1024, 78, 5, false},   // just under four times the mean (19.5)
        {20000, 1024, 79, 5, true},    // over four times the mean
        {1000000, 1024, 30000, 25000, false},  // one name repeated 25,000 times: a rebuild would not help
        {1000000, 1024, 120000, 25000, true},  // but it grew past four times that
    };
    // For 20,000 names in 1024 buckets the mean is 19.53 and four times it 78.1, so a largest
    // bucket of 78 stays and 79 rebuilds. For a million names that bound is about 3906: 30,000
    // exceeds it but not four times the 25,000 of the last build, while 120,000 exceeds both.
    for (const Caso& c : casos)
        EXPECT_EQ(PassoPalavras::Desequilibrada(c.nomes, c.faixas, c.maiorAgora, c.maiorAoFazer), c.refaz)
            << c.nomes << " " << c.faixas << " " << c.maiorAgora << " " << c.maiorAoFazer;
}
