/*
 * Builds the desk's list in one pass: the descriptor picks the table and the columns, one
 * statement joins each document to its open journal row, and a callback turns each result row into
 * a list row. The callback reads columns by position, so the SELECT order and the indexes 0 to 16
 * must change together. What repeats from row to row (texts, date, total, situation) is kept
 * outside the callback and reused.
 */
#include "invoicing/transport/lista_transporte.h"

#include "invoicing/transport/gravacao_transporte.h"
#include "platform/decimal.h"
#include "platform/pg/pgdireto.h"

namespace transportdesk {

namespace {
// Whether a text column holds anything, read from its stored size (a long text is not fetched).
QString temTexto(const char* coluna) { return QStringLiteral("COALESCE(pg_column_size(d.%1), 0) > 1").arg(QLatin1String(coluna)); }
}  // namespace

QStringList TitulosTransporte(const Descritor& d)
{
    // The order here is that of colunas[0] to colunas[5] followed by the total, which is also the
    // order of the SELECT in ListarTransporte.
    if (d.documento == Documento::CTe)
        return {QStringLiteral("Origem da Prestação"), QStringLiteral("Estado Origem"), QStringLiteral("Destino da Prestação"),
                QStringLiteral("Estado Destino"), QStringLiteral("Remetente"), QStringLiteral("Destinatário"),
                QStringLiteral("Total Serviço")};
    return {QStringLiteral("Tipo Documento"), QStringLiteral("Peso"), QStringLiteral("Placa"), QStringLiteral("Chave"),
            QStringLiteral("Protocolo"), QStringLiteral("Produto"), QStringLiteral("Valor Total")};
}

std::vector<LinhaListaTransporte> ListarTransporte(QSqlDatabase db, const Descritor& d, const QDate& de, const QDate& ate,
                                                   std::optional<int> numero, const std::optional<QString>& tipoModal)
{
    // A modal given for a CT-e is ignored and the period applies, since only the manifest branch
    // selects d.tipo_modal.
    const bool porModal = tipoModal && d.documento == Documento::MDFe;
    const bool cte = d.documento == Documento::CTe;
    const QString colunas =
        cte ? QStringLiteral("d.nome_cidade_ini, d.estado_ini, d.nome_cidade_fim, d.estado_fim, d.nome_remetente, "
                             "d.nome_destinatario, d.total_servico::text, COALESCE(d.inutilizado, 'N')")
            : QStringLiteral("d.tipo_modal, d.peso_kg::text, d.placa_veiculo, d.chave_mdfe, "
                             "d.protocolo_mdfe, d.produto_predominante, d.valor_total::text, COALESCE(d.encerrado, 'N')");
    // Both variants of %1 give eight columns, so the fixed ones keep their places: 0 to 4 before,
    // 5 to 12 from %1, 13 and 14 for the two XML flags, 15 and 16 for the journal.
    QString sql = QStringLiteral("SELECT d.numero, d.emissao, COALESCE(d.status, ''), COALESCE(d.cstat, 0), "
                                 "COALESCE(d.cancelado, 'N'), %1, %2, %3, o.estacao, o.pk IS NOT NULL FROM %4 d "
                                 "LEFT JOIN nfe_operacoes o ON o.aberta = 'S' AND o.loja = :pLoja AND o.modelo = :pModelo "
                                 "AND o.numero = d.numero WHERE %5")
                      .arg(colunas, temTexto("arquivo_gerado"), temTexto("arquivo_transmitido"), d.Tabela(),
                           porModal ? QStringLiteral("d.tipo_modal LIKE :pTipo")
                                    : QStringLiteral("(d.emissao BETWEEN :pDe AND :pAte OR o.pk IS NOT NULL)"));
    pgdireto::ParametrosNomeados p{{QStringLiteral(":pLoja"), kLojaTransporte}, {QStringLiteral(":pModelo"), d.modelo}};
    // The values bound follow the same test as the WHERE text above, so each condition finds its
    // own names.
    if (porModal) {
        p.emplace_back(QStringLiteral(":pTipo"), *tipoModal);
    } else {
        p.emplace_back(QStringLiteral(":pDe"), de);
        p.emplace_back(QStringLiteral(":pAte"), ate);
    }
    // Added to either search. The period's OR stands in parentheses for this: without them the AND
    // would bind to its second half only, and the whole period would come back.
    if (numero) {
        sql += QStringLiteral(" AND d.numero = :pNum");
        p.emplace_back(QStringLiteral(":pNum"), *numero);
    }
    const auto [posicional, valores] = pgdireto::ParaPosicionais(sql + QStringLiteral(" ORDER BY d.emissao, d.numero"), p);
    std::vector<LinhaListaTransporte> out;
    // repeated texts (cities, states, status) shared with the last row's; the date and the situation
    // read again only when their texts change
    QString anteriores[17];
    QString emissaoTexto, totalTexto;
    QDate emissao;
    Currency total;
    LinhaSituacao ultima;
    bool temUltima = false;
    Situacao situacao = Situacao::EmDigitacao;
    pgdireto::Percorrer(db, posicional, valores, [&](const pgdireto::LinhaDireta& l) {
        if (out.empty()) out.reserve(size_t(l.Total()));
        LinhaListaTransporte x;
        x.numero = l.Inteiro(0);
        // An empty date equals the empty starting text and leaves the date invalid; the total
        // below works the same way and starts at its default.
        const QString dia = l.Texto(1, &anteriores[1]);
        if (dia != emissaoTexto) {
            emissaoTexto = dia;
            emissao = QDate::fromString(dia, Qt::ISODate);
        }
        x.emissao = emissao;
        x.status = l.Texto(2, &anteriores[2]);
        // Columns 5 to 10 of the result become colunas[0] to colunas[5].
        for (int i = 0; i < 6; ++i) x.colunas[i] = l.Texto(5 + i, &anteriores[5 + i]);
        // the manifest's weight in the Brazilian format, as the entry shows it
        if (!cte && !x.colunas[1].isEmpty()) x.colunas[1] = Decimal::fromString(x.colunas[1]).toStringBR(3, true);
        const QString t = l.Texto(11, &anteriores[11]);
        if (t != totalTexto) {
            totalTexto = t;
            total = Currency::fromString(t);
        }
        x.total = total;
        LinhaSituacao s;
        s.status = x.status;
        s.cstat = l.Inteiro(3);
        s.cancelado = l.Texto(4, &anteriores[4]);
        // the twelfth column: the manifest's closing, the CT-e's voided number
        (cte ? s.inutilizado : s.encerrado) = l.Texto(12, &anteriores[12]);
        s.temGerado = l.Texto(13, &anteriores[13]) == QLatin1String("t");
        s.temTransmitido = l.Texto(14, &anteriores[14]) == QLatin1String("t");
        // The status is compared by shared storage, not by its letters: shared means equal, while
        // an equal text stored apart merely has the situation worked out again.
        if (!temUltima || s.cstat != ultima.cstat || !s.status.isSharedWith(ultima.status) || s.cancelado != ultima.cancelado
            || s.encerrado != ultima.encerrado || s.inutilizado != ultima.inutilizado || s.temGerado != ultima.temGerado || s.temTransmitido != ultima.temTransmitido) {
            situacao = LerSituacao(s);
            ultima = s;
            temUltima = true;
        }
        x.situacao = situacao;
        x.estacaoPendente = l.Inteiro(15);
        x.pendente = l.Texto(16, &anteriores[16]) == QLatin1String("t");
        out.push_back(std::move(x));
    });
    return out;
}

}  // namespace transportdesk
