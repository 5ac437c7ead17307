#include "orders/comum/comprovante.h"

#include "shell/funcoes_texto.h"
#include "shell/mensagens.h"

namespace orders::slip {

QByteArray Linha(const QString& texto) { return UFuncoesCaixa::LinhaComprovante(texto); }
QByteArray Centro(const QString& texto) { return Linha(funcoes::TextoAoCentro(texto, kLargura)); }
QByteArray Esquerda(const QString& texto) { return Linha(funcoes::TextoAEsquerda(texto, kLargura)); }
QByteArray Tracos() { return Linha(QString(kLargura, QLatin1Char('-'))); }
QByteArray Vazia() { return Linha(QString()); }

QString Valor(Currency v) { return UFuncoesCaixa::FormataValor(v); }
QString Qtd(Decimal q) { return q.toShortString(QLatin1Char(',')); }

void Fim(UFuncoesCaixa::Escritas& e, int linhasPular)
{
    for (int i = 0; i < linhasPular; ++i) e.push_back(Vazia());
    e.push_back(QByteArray("\x1B\x6D", 2));
}

bool ImpressoraEscolhida(const QString& impressora, const QString& abaParametros)
{
    const QString via = impressora.trimmed().left(2);
    for (const char* v : {"00", "01", "02", "03", "04"})
        if (via == QLatin1String(v)) return true;
    funcoes::Alerta(QStringLiteral("Nenhuma impressora definida para imprimir nesta estação!\rEscolha a \"Impressora De "
                                   "Recibos\" na aba \"%1\" dos parâmetros (01 - Padrão Windows, 03 - Outra Impressora "
                                   "ou 04 - Generico).")
                        .arg(abaParametros));
    return false;
}

}  // namespace orders::slip
