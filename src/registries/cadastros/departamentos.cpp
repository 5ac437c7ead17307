// The departments registry: each department, and this station's printer of its orders, saved in
// one transaction. A department without "Imprimir ?" keeps no printer row for this station, since
// the sale and table prints read only those rows.
#include "registries/cadastros/cadastros.h"

#include "registries/controlador.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

namespace registries {

namespace {

// Keeps a department's printer outside the department's own row, in `parametros_departamentos`,
// under the pair of station and department. The value travels through the form state `impressora`:
// moving to a row loads it, an insert blanks it, the save check demands it when printing is on,
// and the transaction hook writes or deletes it. Another station's printer for the same department
// is untouched, since each statement filters or inserts by station.
const QString kImpressora = QStringLiteral("impressora");
const QString kImprimir = QStringLiteral("imprimir");

// Used on the write path only: a station number of zero or less throws, so no printer row is
// stored under it. Loading calls NumeroEstacao directly, so a department can be browsed without
// this exception.
int estacao()
{
    const int n = funcoes::NumeroEstacao();
    if (n <= 0) throw Exception(funcoes::MensagemEstacaoInvalida(funcoes::vParametrosEstacao));
    return n;
}

void carregarImpressora(ControladorRegistro& c)
{
    // During an insert or change the form state holds the user's unsaved choice, and reloading
    // would overwrite it with the stored printer.
    if (c.Editando()) return;
    const qint64 codigo = c.Valor(QStringLiteral("codigo")).toLongLong();
    QString impressora;
    // Without a department code there is nothing to look up, and the empty text set below clears
    // the printer left by the previous row.
    if (codigo >= 1)
        impressora = funcoes::ValorSQL(QStringLiteral("select impressora from parametros_departamentos "
                                                      "where estacao = :wE and codigo_departamento = :wCOD"),
                                       {{QStringLiteral(":wE"), funcoes::NumeroEstacao()}, {QStringLiteral(":wCOD"), codigo}},
                                       c.Banco())
                         .toString();
    c.SetExtra(kImpressora, impressora);
}

}  // namespace

RegistroDeclaracao CadastroDepartamentos()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroDepartamentos"), QStringLiteral("Cadastro De Departamentos"), QStringLiteral("DEPARTAMENTOS"));
    d.pesquisaAoSair = true;
    d.legendaAbandonar = QStringLiteral("A&bandonar -[F8]");
    CampoDeclarado imprimir = CampoNumero(kImprimir, QStringLiteral("Imprimir ?"), Editor::Caixa);
    CampoDeclarado impressora = CampoNumero(kImpressora, QStringLiteral("Impressora"), Editor::Impressora);
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45), imprimir, impressora};
    d.aoMudarLinha = carregarImpressora;
    d.aoIncluir = [](ControladorRegistro& c) { c.SetExtra(kImpressora, QString()); };
    d.habilitado = [](const ControladorRegistro& c, const QString& coluna) {
        return coluna != kImpressora || c.Valor(kImprimir).toBool();
    };
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        // Trimmed here and again when written, so a name made only of spaces is refused and never
        // stored.
        if (c.Valor(kImprimir).toBool() && c.Texto(kImpressora).trimmed().isEmpty())
            return Recusa{QStringLiteral("Selecione uma impressora para continuar!"), kImpressora};
        return std::nullopt;
    };
    d.naTransacao = [](ControladorRegistro& c, QSqlDatabase db, const QVariant& chave) {
        // The station is checked while the parameters are built, before either statement runs, so
        // an invalid one stops the save even for a department that does not print.
        const funcoes::Parametros ps{{QStringLiteral(":wE"), estacao()}, {QStringLiteral(":wCOD"), chave}};
        if (!c.Valor(kImprimir).toBool()) {
            funcoes::ExecuteSQL(QStringLiteral("delete from parametros_departamentos "
                                               "where estacao = :wE and codigo_departamento = :wCOD"),
                                ps, db);
            return;
        }
        funcoes::Parametros com = ps;
        com.emplace_back(QStringLiteral(":pIMP"), c.Texto(kImpressora).trimmed());
        // The upsert covers the first save and later ones alike, and relies on a unique key over
        // (estacao, codigo_departamento). Saving printer A and then B leaves one row, with B.
        funcoes::ExecuteSQL(QStringLiteral("insert into parametros_departamentos (estacao, codigo_departamento, impressora) "
                                           "values (:wE, :wCOD, :pIMP) on conflict (estacao, codigo_departamento) "
                                           "do update set impressora = excluded.impressora"),
                            com, db);
    };
    return d;
}

}  // namespace registries
