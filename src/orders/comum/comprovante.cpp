/*
 * Builds the desks' 48-column slips as a list of byte writes. The helpers pad or centre a text and
 * pass it through Linha; Cabecalho appends the head, the desk adds its own lines and Fim closes
 * with the feed and the cut. Nothing is printed here, and ImpressoraEscolhida only judges the
 * station's printer choice.
 */
#include "orders/comum/comprovante.h"

#include "shell/funcoes_texto.h"

namespace orders::slip {

QByteArray Linha(const QString& texto) { return UFuncoesCaixa::LinhaComprovante(texto); }
QByteArray Centro(const QString& texto) { return Linha(funcoes::TextoAoCentro(texto, kLargura)); }
QByteArray Esquerda(const QString& texto) { return Linha(funcoes::TextoAEsquerda(texto, kLargura)); }
QByteArray Tracos() { return Linha(QString(kLargura, QLatin1Char('-'))); }
QByteArray Vazia() { return Linha(QString()); }

QString Valor(Currency v) { return UFuncoesCaixa::FormataValor(v); }
QString Qtd(Decimal q) { return q.toShortString(QLatin1Char(',')); }

// Appends to what the list already holds. The number line splits the 48 columns into 25 for the
// document and 23 for the date, of which "Emissao: " and a ten-character date take 19.
void Cabecalho(UFuncoesCaixa::Escritas& e, const UFuncoesCaixa::EmpresaComprovante& empresa, const QString& documento,
               const QDate& emissao, const QString& codigoCliente, const QString& nomeCliente)
{
    e.push_back(Centro(empresa.nomeFantasia));
    e.push_back(Centro(empresa.logradouro + QLatin1Char(',') + empresa.numero));
    e.push_back(Centro(empresa.telefone));
    e.push_back(Vazia());
    // a figure wider than its column prints whole
    e.push_back(Linha(funcoes::TextoAEsquerda(documento, 25) +
                      funcoes::TextoADireita(QStringLiteral("Emissao: ") + emissao.toString(QStringLiteral("dd/MM/yyyy")), 23, true)));
    e.push_back(Vazia());
    e.push_back(Centro(QStringLiteral("Sem Valor Fiscal")));
    e.push_back(Vazia());
    e.push_back(Esquerda(QStringLiteral("Cliente: ") + codigoCliente + QStringLiteral(" - ") + nomeCliente.trimmed()));
}

void Fim(UFuncoesCaixa::Escritas& e, int linhasPular)
{
    for (int i = 0; i < linhasPular; ++i) e.push_back(Vazia());
    // Raw printer bytes, not text, so they bypass Linha and carry their length.
    e.push_back(QByteArray("\x1B\x6D", 2));
}

bool ImpressoraEscolhida(const QString& impressora, const QString& abaParametros, platform::Interlocutor& quem)
{
    // Only the code counts: "03 - Outra Impressora" gives "03". The "00" of no print also returns
    // true, so true does not promise paper.
    const QString via = impressora.trimmed().left(2);
    for (const char* v : {"00", "01", "02", "03", "04"})
        if (via == QLatin1String(v)) return true;
    quem.alerta(QStringLiteral("Nenhuma impressora definida para imprimir nesta estação!\rEscolha a \"Impressora De "
                               "Recibos\" na aba \"%1\" dos parâmetros (01 - Padrão Windows, 03 - Outra Impressora "
                               "ou 04 - Generico).")
                    .arg(abaParametros));
    return false;
}

}  // namespace orders::slip
