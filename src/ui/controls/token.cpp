/*
 * Splits a text at a one-character delimiter: MoreTokens reports whether a delimiter remains or
 * the final piece is still due, and GetNextToken returns the text before the next delimiter, then
 * the rest.
 */
#include "ui/controls/token.h"

#include <utility>

CToken::CToken(QString text) : m_strRest(std::move(text)) {}

void CToken::SetDelimiters(QString delimiter) { m_strDelimiter = std::move(delimiter); }

bool CToken::MoreTokens(bool skip_final_piece) {
  if (m_strRest.contains(m_strDelimiter, Qt::CaseSensitive)) return true;
  return m_bFinalPiece == 1 && !skip_final_piece;
}

QString CToken::GetNextToken() {
  if (m_bFinalPiece == 1) {
    m_bFinalPiece = 0;
    return m_strRest;
  }
  const qsizetype position = m_strRest.indexOf(m_strDelimiter, 0, Qt::CaseSensitive);
  const QString piece = position > 0 ? m_strRest.left(position) : QString();
  // Exactly one character goes with the piece: the delimiter is one character long.
  if (position >= 0) m_strRest = m_strRest.mid(position + 1);
  // For "a\b" the first call returns "a" and leaves "b", so this flag makes the next call return
  // "b".
  if (!m_strRest.contains(m_strDelimiter, Qt::CaseSensitive)) m_bFinalPiece = 1;
  return piece;
}
